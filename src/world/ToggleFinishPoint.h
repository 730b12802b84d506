#pragma once
// Activates one of a destination's finish points, picked at random, when the
// destination object first becomes active.
#include <vector>

#include "platform/object.h"

namespace ov {

class ToggleFinishPoint : public Component {
 public:
  std::vector<Ref<SceneObject>> MyFinishPoints;

  void onCreate() override;
};

}  // namespace ov
