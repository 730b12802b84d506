#pragma once
// Whether a path through a depot's yard is clear for the truck: rays along
// the path at a truck's half width either side and on its centre line, at
// bonnet height above the yard, against everything solid but the vehicles' own layer.
#include <vector>

#include "platform/math.h"

namespace ov {
class Engine;
}

namespace ov::autopilot {

struct Clearance {
  float halfWidth = 1.4f;  // m either side of the centre line
  float groundY = 0;       // the yard's height (the paths are drawn on the ground plane)
  float height = 1.0f;     // m above it
  float maxCurvature = 1.0f / 7.5f;  // 1/m: tighter than this the truck cannot follow
};

bool pathIsClear(Engine& engine, const std::vector<Vec3>& points, const Clearance& clearance = {});
// The index of the first clear path (the first one when none is).
size_t firstClear(Engine& engine, const std::vector<std::vector<Vec3>>& paths, const Clearance& clearance = {});

}  // namespace ov::autopilot
