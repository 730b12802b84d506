#pragma once
// A trigger zone that shows its first child while the player's truck is inside.
#include "platform/object.h"
#include "platform/sequence.h"

namespace ov {

class ObjectsToggle : public Component {
 public:

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // The reactions to an object entering or leaving the zone.
  void entered(SceneObject& other);
  void left(SceneObject& other);

 private:
  // Hides the child at the end of the frame, so that leaving and re-entering
  // in one frame keeps it visible.
  Sequence delayCo(Ref<SceneObject> child);
};

}  // namespace ov
