#pragma once
// Steps through the tutorial's instruction panels: the "next" button of every
// panel hides it and shows the following one; after the last one the
// tutorial's screen is told the walk-through is over ("LoadingHome").
#include <vector>

#include "platform/engine.h"

namespace ov {

class TruckTutorialWalkThrough : public Component {
 public:
  std::vector<Ref<SceneObject>> Instructions;  // in the order they are shown
  int CurrentInstruction = 0;                  // index of the panel on screen

  void SetInstruction();
};

}  // namespace ov
