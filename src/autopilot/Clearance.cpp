/*
 * Tests candidate paths by bend and by raycasts along short pieces, and picks the first that
 * passes.
 */
#include "autopilot/Clearance.h"

#include "autopilot/DrivePath.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace ov::autopilot {

bool pathIsClear(Engine& engine, const std::vector<Vec3>& points, const Clearance& c) {
  DrivePath path(points);
  if (path.empty()) return false;
  auto& physics = PhysicsSystem::of(engine);
  uint32_t mask = kAllLayers;
  // A negative index means there is no such layer, and then nothing is masked out.
  if (int vehicles = physics.layerNamed("Vehicles"); vehicles >= 0) mask &= ~(1u << uint32_t(vehicles));
  const float step = 1.5f;
  for (float s = 0; s < path.length(); s += step) {
    if (path.curvatureAt(s) > c.maxCurvature) return false;
    Vec3 at = path.pointAt(s), t = path.tangentAt(s), right{t.z, 0, -t.x};
    // Each ray reaches 1 cm into the next piece, so no gap is left between them; the last one is
    // cut to the path's end.
    float len = std::min(step, path.length() - s) + 0.01f;
    for (float side : {-c.halfWidth, 0.0f, c.halfWidth}) {
      RaycastHit hit;
      if (physics.raycast(Vec3{at.x, c.groundY + c.height, at.z} + right * side, t, len, hit, mask)) return false;
    }
  }
  return true;
}

size_t firstClear(Engine& engine, const std::vector<std::vector<Vec3>>& paths, const Clearance& clearance) {
  for (size_t i = 0; i < paths.size(); ++i)
    if (pathIsClear(engine, paths[i], clearance)) return i;
  // Also the answer for an empty list, so callers must pass at least one path before indexing.
  return 0;
}

}  // namespace ov::autopilot
