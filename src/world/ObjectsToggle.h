#pragma once
// A trigger zone that shows its first child while the player's truck is inside.
#include "platform/sequence.h"
#include "world/PlayerZone.h"

namespace ov {

class ObjectsToggle : public PlayerZone {
 protected:
  void playerEntered() override;
  void playerLeft() override;

 private:
  // Hides the child at the end of the frame, so that leaving and re-entering
  // in one frame keeps it visible.
  Sequence delayCo(Ref<SceneObject> child);
};

}  // namespace ov
