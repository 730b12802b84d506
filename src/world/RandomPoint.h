#pragma once
// The random pick shared by a location's starting points and a destination's
// finish points.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/random.h"

namespace ov {

// One of `points`, picked uniformly with the run's random. An empty list is a fault of
// the scene data: the error names `owner` and what it lacks (`what`, for
// example "starting points").
SceneObject& pickRandomPoint(RunRandom& random, const std::vector<Ref<SceneObject>>& points, const SceneObject& owner,
                             const std::string& what);

}  // namespace ov
