#pragma once
// Slides one interface element between its resting position and a position
// off screen. A special element slides by itself when enabled and disabled;
// any other one is driven by a TransitionComunicator on a parent panel.
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace ov {

class UITransition : public Component {
 public:
  bool IsSpecial = false;
  Vec2 InPosition{};   // recorded at run time
  Vec2 OutPosition{};  // off screen: where a slide-in starts and a slide-out ends
  Ease InTransitionEffect = Ease::Linear;
  Ease OutTransitionEffect = Ease::Linear;
  float TransitionTime = 1;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

  // The element's current anchored position becomes its resting position.
  void SetInPosition();
  void TransitionIn();
  void TransitionOut();

 private:
  RectTransform& rect() const;
  void slide(Vec2 from, Vec2 to, Ease ease);
};

}  // namespace ov
