#pragma once
// Lifts chosen elements above an overlay while it is enabled: they move under
// a holder drawn above the overlay and go back when it is disabled.
#include <vector>

#include "platform/engine.h"

namespace ov {

class BringOnFrontOrBack : public Component {
 public:
  Ref<SceneObject> TempInstructionsHolder;  // the holder drawn above the overlay
  std::vector<Ref<SceneObject>> Elements;   // the elements to lift
  // One remembered parent for all elements (scenes rely on it being one):
  // after enabling it holds the parent of the last element, and disabling
  // puts every element under it. Empty means the scene root.
  Ref<SceneObject> OldParent;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace ov
