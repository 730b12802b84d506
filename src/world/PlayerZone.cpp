/*
 * Trigger callbacks and direct calls to entered and left pass the same tag check before a
 * subclass's hook runs.
 */
#include "world/PlayerZone.h"

#include "platform/physics.h"

namespace ov {

void PlayerZone::onTriggerEnter(Collider& other) { entered(other.object()); }
void PlayerZone::onTriggerExit(Collider& other) { left(other.object()); }

void PlayerZone::entered(SceneObject& other) {
  if (other.compareTag("Player")) playerEntered();
}

void PlayerZone::left(SceneObject& other) {
  if (other.compareTag("Player")) playerLeft();
}

}  // namespace ov
