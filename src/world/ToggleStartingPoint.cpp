/*
 * Activates a location and one random point in it, then hands that point's transform to the
 * caller. Points not picked keep their state, so a second call can leave two active.
 */
#include "world/ToggleStartingPoint.h"

#include <random>
#include <stdexcept>

#include "state/GameController.h"

namespace ov {

namespace {
size_t pickIndex(size_t count) {
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<size_t>(0, count - 1)(generator);
}
}  // namespace

Transform& ToggleStartingPoint::GetStartingPoint() {
  object().setActive(true);
  // Checked before the pick, whose upper bound count - 1 would wrap around for an empty list.
  if (MyStartingPoints.empty()) throw std::out_of_range("'" + object().name() + "' has no starting points");
  SceneObject& point = *MyStartingPoints[pickIndex(MyStartingPoints.size())];
  point.setActive(true);
  Transform* marker = point.transform().child(0);
  if (!marker) throw MissingReference("starting point '" + point.name() + "' has no first child");
  marker->object().setActive(!GameController::IsRestarting);
  return point.transform();
}

}  // namespace ov
