#include "world/ToggleStartingPoint.h"

#include <stdexcept>

#include "platform/engine.h"
#include "state/GameController.h"

namespace ov {

Transform& ToggleStartingPoint::GetStartingPoint() {
  object().setActive(true);
  if (MyStartingPoints.empty()) throw std::out_of_range("'" + object().name() + "' has no starting points");
  SceneObject& point = *MyStartingPoints[engine().random().index(MyStartingPoints.size())];
  point.setActive(true);
  Transform* marker = point.transform().child(0);
  if (!marker) throw MissingReference("starting point '" + point.name() + "' has no first child");
  marker->object().setActive(!GameController::IsRestarting);
  return point.transform();
}

}  // namespace ov
