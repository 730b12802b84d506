#pragma once
// An endless vertical pulse: the element's Y scale swings between 10 and 3,
// one second per half-cycle, for the life of its object.
#include "platform/engine.h"
#include "platform/tween.h"

namespace ov {

class ScaleUpDown : public Component {
 public:
  Ease Easytype = Ease::Linear;
  float ScaleToValue = 1;  // the target of the current half-cycle

  void onFirstFrame() override { Scale(); }

  // Starts the next half-cycle; its completion starts the one after.
  void Scale();
};

}  // namespace ov
