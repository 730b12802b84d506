#include "presentation/PopUpTransition.h"

#include "platform/tween.h"

namespace ov {

namespace {
constexpr float kSlideTime = 0.2f;
constexpr float kDownY = -20;
constexpr float kUpY = 100;
}  // namespace

void PopUpTransition::onEnable() { startSequence("TransitionCo", TransitionCo()); }

RectTransform& PopUpTransition::rect() const {
  if (auto* r = get<RectTransform>()) return *r;
  throw MissingReference("PopUpTransition on '" + object().name() + "' has no RectTransform");
}

// The slides run on the game's clock; only the pause is real time. The first
// slide starts from wherever the notification was left. The pause starts once
// the notification is down, so it stays down for PopUpTime.
Sequence PopUpTransition::TransitionCo() {
  auto& tweens = TweenSystem::init(engine());
  TweenHandle down = tweens.anchoredPosition(rect(), {Xpos, kDownY}, kSlideTime).setEase(Ease::Linear);
  auto slidDown = [down] { return !down.isActive(); };  // named: see waitUntil
  co_await waitUntil(slidDown);
  co_await waitRealSeconds(PopUpTime);
  Ref<PopUpTransition> self(this);
  tweens.anchoredPosition(rect(), {Xpos, kUpY}, kSlideTime).setEase(Ease::Linear).onComplete([self] {
    self->OffPopUp();
  });
}

void PopUpTransition::OffPopUp() { object().setActive(false); }

}  // namespace ov
