#include "presentation/BringOnFrontOrBack.h"

namespace ov {

// Elements keep their local position, rotation and scale, not their world pose.
void BringOnFrontOrBack::onEnable() {
  for (auto& element : Elements) {
    Transform* parent = element->transform().parent();
    OldParent.reset(parent ? &parent->object() : nullptr);
    element->transform().setParent(&TempInstructionsHolder->transform(), false);
  }
}

void BringOnFrontOrBack::onDisable() {
  Transform* parent = OldParent ? &OldParent->transform() : nullptr;
  for (auto& element : Elements) element->transform().setParent(parent, false);
}

}  // namespace ov
