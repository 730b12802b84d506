#pragma once
// The heads-up display's transparency control: a toggle button that shows a
// slider, and the images and texts whose alpha follows the chosen value.
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace ov {

class Transparency : public Component {
 public:
  Ref<Image> TransparencyButton;  // its first child carries a second image recoloured with it
  Ref<Slider> TransparencySlider;
  std::vector<Ref<Image>> PanelAllImagesComp;
  std::vector<Ref<Text>> PanelAllTextComp;

  void onCreate() override;

  // Stores the alpha and gives it to the slider and every listed graphic,
  // their colours otherwise unchanged.
  void SetTransparency(float alpha);
  // The toggle button's click: shows or hides the slider.
  void ToggleTransparencySlider();
  // Marks the first heads-up display as shown.
  void FirstTimeSlider();

 private:
  float storedAlpha() const;
  // The button and its first child's image, dimmed or not.
  void tintButton(float grey);
};

}  // namespace ov
