#include "presentation/UITransition.h"

namespace ov {

void UITransition::onCreate() {
  TweenSystem::init(engine());
  if (IsSpecial) SetInPosition();
}

void UITransition::onEnable() {
  if (IsSpecial) TransitionIn();
}

// An element being destroyed (its scene is unloading) does not slide out.
void UITransition::onDisable() {
  if (IsSpecial && !object().destroyed()) TransitionOut();
}

RectTransform& UITransition::rect() const {
  if (auto* r = get<RectTransform>()) return *r;
  throw MissingReference("UITransition on '" + object().name() + "' has no RectTransform");
}

void UITransition::SetInPosition() { InPosition = rect().anchoredPosition; }

void UITransition::TransitionIn() { slide(OutPosition, InPosition, InTransitionEffect); }

// Runs as the element is being hidden; the next slide-in starts from
// OutPosition whatever this one reached.
void UITransition::TransitionOut() { slide(InPosition, OutPosition, OutTransitionEffect); }

void UITransition::slide(Vec2 from, Vec2 to, Ease ease) {
  RectTransform& r = rect();
  r.anchoredPosition = from;
  TweenSystem::init(engine()).anchoredPosition(r, to, TransitionTime).setEase(ease).setSnapping(false);
}

}  // namespace ov
