#include "world/RandomPoint.h"

#include <random>
#include <stdexcept>

namespace ov {

SceneObject& pickRandomPoint(const std::vector<Ref<SceneObject>>& points, const SceneObject& owner,
                             const std::string& what) {
  if (points.empty()) throw std::out_of_range("'" + owner.name() + "' has no " + what);
  static std::mt19937 generator{std::random_device{}()};
  return *points[std::uniform_int_distribution<size_t>(0, points.size() - 1)(generator)];
}

}  // namespace ov
