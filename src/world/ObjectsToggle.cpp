/*
 * Switches the zone's first child on at once when the player enters and off through a short
 * sequence when the player leaves. Zones without children ignore both events.
 */
#include "world/ObjectsToggle.h"

#include "platform/engine.h"
#include "platform/physics.h"

namespace ov {

namespace {
bool isPlayer(const SceneObject& other) { return other.compareTag("Player"); }
}  // namespace

void ObjectsToggle::onTriggerEnter(Collider& other) { entered(other.object()); }
void ObjectsToggle::onTriggerExit(Collider& other) { left(other.object()); }

void ObjectsToggle::entered(SceneObject& other) {
  if (!isPlayer(other) || transform().childCount() == 0) return;
  // Cancels a hide still waiting from an earlier exit, which would otherwise switch the child off
  // again.
  stopSequence("delayCo");
  transform().child(0)->object().setActive(true);
}

void ObjectsToggle::left(SceneObject& other) {
  if (!isPlayer(other) || transform().childCount() == 0) return;
  startSequence("delayCo", delayCo(Ref<SceneObject>(transform().child(0)->object())));
}

Sequence ObjectsToggle::delayCo(Ref<SceneObject> child) {
  co_await waitEndOfFrame();
  child->setActive(false);
}

}  // namespace ov
