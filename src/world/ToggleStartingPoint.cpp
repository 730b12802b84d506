/*
 * Activates the group first, then the drawn point, then sets that point's first child by the
 * restart flag.
 */
#include "world/ToggleStartingPoint.h"

#include "platform/engine.h"
#include "state/GameController.h"
#include "world/RandomPoint.h"

namespace ov {

Transform& ToggleStartingPoint::GetStartingPoint() {
  object().setActive(true);
  SceneObject& point = pickRandomPoint(engine().random(), MyStartingPoints, object(), "starting points");
  point.setActive(true);
  Transform* marker = point.transform().child(0);
  // The location and the point are already active when a childless point ends the call here.
  if (!marker) throw MissingReference("starting point '" + point.name() + "' has no first child");
  marker->object().setActive(!GameController::IsRestarting);
  return point.transform();
}

}  // namespace ov
