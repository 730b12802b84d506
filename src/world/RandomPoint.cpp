/*
 * Throws on an empty list before drawing an index, so a failed pick leaves the random sequence
 * where it was.
 */
#include "world/RandomPoint.h"

#include <stdexcept>

namespace ov {

SceneObject& pickRandomPoint(RunRandom& random, const std::vector<Ref<SceneObject>>& points, const SceneObject& owner,
                             const std::string& what) {
  if (points.empty()) throw std::out_of_range("'" + owner.name() + "' has no " + what);
  return *points[random.index(points.size())];
}

}  // namespace ov
