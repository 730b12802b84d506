#include "presentation/OnPressed.h"

#include "platform/tween.h"
#include "state/PrefKeys.h"

namespace ov {

void OnPressed::onCreate() {
  Outline->setActive(false);
  NormalScale = Outline->transform().localScale();
}

void OnPressed::OnDown() {
  auto& tweens = TweenSystem::init(engine());
  Outline->setActive(true);
  Transform& ring = Outline->transform();
  tweens.kill(TweenTarget(ring), false);
  Ref<OnPressed> self(this);
  tweens.localScale(ring, OutlineScale, OutlineScaleDuration).onComplete([self] { self->OutlineOff(); });
  for (auto& image : ImagesToEffect) tweens.color(*image, ColorToApply, ColorApplyDuration);
}

// Back to white at the heads-up display's transparency, whatever the pressed
// colour was. A growth still running after a quick tap is stopped first: it
// would otherwise carry the hidden ring on to full size, and the next press
// would show it already grown.
void OnPressed::OnUp() {
  auto& tweens = TweenSystem::init(engine());
  Outline->setActive(false);
  tweens.kill(TweenTarget(Outline->transform()), false);
  Outline->transform().setLocalScale(NormalScale);
  float alpha = engine().prefs().getFloat(pref::kTransparency);
  for (auto& image : ImagesToEffect) tweens.color(*image, Color::white().withAlpha(alpha), ColorApplyDuration);
}

void OnPressed::OutlineOff() { Outline->setActive(false); }

}  // namespace ov
