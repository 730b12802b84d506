/*
 * Scale restarts itself from its own tween's completion: from the initial 1 the targets run 10, 3,
 * 10 and so on.
 */
#include "presentation/ScaleUpDown.h"

namespace ov {

void ScaleUpDown::Scale() {
  ScaleToValue = ScaleToValue == 10 ? 3 : 10;
  Ref<ScaleUpDown> self(this);
  TweenSystem::init(engine())
      .localScaleAxis(transform(), 1, ScaleToValue, 1)
      .setEase(Easytype)
      .onComplete([self] {
        if (ScaleUpDown* live = self.get()) live->Scale();  // a removed pulse just stops
      });
}

}  // namespace ov
