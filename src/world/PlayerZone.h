#pragma once
// A trigger zone that answers the player's truck alone (the object tagged
// "Player"): EnvToggle and ObjectsToggle are two of them.
#include "platform/object.h"

namespace ov {

class PlayerZone : public Component {
 public:
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // The reactions to an object entering or leaving the zone: anything but
  // the player is ignored.
  void entered(SceneObject& other);
  void left(SceneObject& other);

 protected:
  virtual void playerEntered() = 0;
  virtual void playerLeft() = 0;
};

}  // namespace ov
