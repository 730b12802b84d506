#include "presentation/Shake.h"

namespace ov {

void Shake::onCreate() {
  engine().setTimeScale(1);
  TweenSystem::init(engine());
}

void Shake::onEnable() {
  // A shake from an earlier enable would otherwise run on beside the new one,
  // which would then take a mid-shake scale as its rest: finish it first, so
  // the element is back at its resting scale.
  shake_.kill(true);
  ShakeSettings settings;
  settings.duration = ShakeDuration;
  settings.strength = ShakeStrength;
  settings.vibrato = ShakeVibration;
  settings.randomness = ShakeRandomnes;
  settings.fadeOut = ShakeFade;
  shake_ = TweenSystem::init(engine()).shakeScale(transform(), settings).setLoops(kLoopForever, LoopType::Restart);
}

}  // namespace ov
