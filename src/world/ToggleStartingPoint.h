#pragma once
// One location's group of starting points; the run start-up asks it where to
// put the truck.
#include <vector>

#include "platform/object.h"

namespace ov {

class ToggleStartingPoint : public Component {
 public:
  std::vector<Ref<SceneObject>> MyStartingPoints;

  // Shows this location and one of its points, picked at random, and returns
  // that point. The point's first child (the start marker) is shown on a
  // fresh run and hidden on a restart.
  Transform& GetStartingPoint();
};

}  // namespace ov
