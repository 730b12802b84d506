#pragma once
// Put on the world objects whose contact with cargo loses the run (ground,
// roads, buildings): the first cargo hit starts the run's game-over sequence.
#include "platform/object.h"

namespace ov {

class GameOver : public Component {
 public:
  void onCollisionEnter(const Collision& collision) override;
};

}  // namespace ov
