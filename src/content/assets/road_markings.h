#pragma once
// Paint on the roads: edge lines and a dashed centre line as flat quads a
// little over the road's own drawn surface, stopped short of the junction
// patches and the depot yards so no two layers share a height. Render only:
// the ground the wheels feel is GroundSurfaces' and the terrain's.
#include <functional>
#include <vector>

#include "content/kit/kit.h"
#include "content/tables/tables.h"

namespace ov::content {

// How the road's drawn layers stack over the terrain (metres): shoulders
// beside the road, the road, its paint, and the junction patch over both.
struct RoadLayers {
  static constexpr float shoulder = 0.04f;
  static constexpr float road = 0.06f;
  static constexpr float paint = 0.03f;  // over the road's surface
  static constexpr float junction = 0.08f;
  static constexpr float junctionHalf = 9;  // the patch is a square this far each way
};

// Whether `p` lies on the paved patch of a junction (a node with no depot),
// grown by `margin`.
bool onJunctionPatch(const WorldTable& w, Vec3 p, float margin = 0);

// Paints the lane markings of one stretch of road (`line`, `width` wide),
// the road drawn over `ground` as MeshBuilder::ribbon draws it. Quads that
// would reach a junction patch or a yard are left out.
void paintLaneMarkings(MeshBuilder& m, const std::vector<Vec3>& line, float width,
                       const std::function<float(float, float)>& ground, const WorldTable& w);

}  // namespace ov::content
