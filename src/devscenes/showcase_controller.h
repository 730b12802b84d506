#pragma once
// The showcase scene's screen controller: its button changes a text, its
// slider drives a value text and a fill bar, and one model turns.
#include "platform/object.h"
#include "platform/ui.h"

namespace ov::content {

class ShowcaseController : public Component {
 public:
  Ref<Text> message;
  Ref<Text> valueText;
  Ref<Image> fillBar;
  Ref<SceneObject> spinner;
  float spinDegreesPerSecond = 45;

  void OnChangeText();
  void OnLockedButton();
  void OnSliderChanged(float value);
  void onFrame() override;

  int presses() const { return presses_; }

 private:
  int presses_ = 0;
  float angle_ = 0;
};

}  // namespace ov::content
