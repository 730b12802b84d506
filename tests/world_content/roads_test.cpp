// The roads' paint and signs, built from the world table: the paint lies on
// the asphalt and off the junction patches, the drawn layers that overlap
// never share a height, and each junction's finger post names the depot the
// planner reaches first along each road.
#include <gtest/gtest.h>

#include <cmath>

#include "content/assets/road_markings.h"
#include "content/assets/road_signs.h"
#include "content/kit/sign_text.h"
#include "content/screens/guidance_display.h"
#include "content/tables/tables.h"
#include "world/RoutePlanner.h"

namespace ov {
namespace {

using namespace content;

float groundAt(float x, float z) { return worldTable().terrainHeight(x, z); }

// Horizontal distance from `p` to a road's centre line.
float offRoad(const RoadEdge& r, Vec3 p) {
  float best = 1e9f;
  for (size_t i = 1; i < r.points.size(); ++i) {
    Vec2 a{r.points[i - 1].x, r.points[i - 1].z}, b{r.points[i].x, r.points[i].z}, q{p.x, p.z};
    Vec2 ab = b - a;
    float t = std::clamp(((q.x - a.x) * ab.x + (q.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    Vec2 d = q - (a + ab * t);
    best = std::min(best, std::sqrt(d.x * d.x + d.y * d.y));
  }
  return best;
}

TEST(Roads, MarkingsLieOnTheAsphaltAndOffThePatches) {
  const WorldTable& w = worldTable();
  for (const RoadEdge& r : w.roads) {
    MeshBuilder m;
    paintLaneMarkings(m, r.points, r.width, groundAt, w);
    auto mesh = m.build();
    // Two edge lines and a dashed centre line along the whole road.
    ASSERT_GT(mesh->positions.size(), r.points.size() * 4) << r.from << "-" << r.to;
    int centre = 0;
    for (const Vec3& p : mesh->positions) {
      const float off = offRoad(r, p);
      EXPECT_LE(off, r.width / 2 - 0.1f) << "paint beyond the asphalt at " << p.x << "," << p.z;
      EXPECT_FALSE(onJunctionPatch(w, p)) << "paint on a junction patch at " << p.x << "," << p.z;
      EXPECT_FALSE(w.inYard(p)) << "paint in a yard at " << p.x << "," << p.z;
      // Over the ground by the road's lift and the paint's, give or take the road's own slope.
      EXPECT_NEAR(p.y - groundAt(p.x, p.z), RoadLayers::road + RoadLayers::paint, 0.05f);
      centre += off < 0.2f;
    }
    EXPECT_GT(centre, 0) << "no centre line";
  }
}

// Where two roads' drawn strips (asphalt and shoulders, both sides) cross
// at a junction, the crossing must lie under the junction patch, which
// stands over them both; elsewhere they would share a height and flicker.
TEST(Roads, RoadsCrossOnlyUnderAJunctionPatch) {
  const WorldTable& w = worldTable();
  for (size_t a = 0; a < w.roads.size(); ++a) {
    const RoadEdge& ra = w.roads[a];
    for (size_t b = a + 1; b < w.roads.size(); ++b) {
      const RoadEdge& rb = w.roads[b];
      // Walk road a's strip, shoulders included, in half-metre steps near its ends.
      for (size_t i = 1; i < ra.points.size(); ++i) {
        const Vec3 p0 = ra.points[i - 1], p1 = ra.points[i];
        const Vec3 ahead = p1 - p0;
        const Vec3 right = Vec3{ahead.z, 0, -ahead.x}.normalized();
        for (float f = 0; f <= 1; f += 0.5f / std::max(ahead.length(), 0.5f))
          for (float o = -ra.width / 2 - 1.8f; o <= ra.width / 2 + 1.8f; o += 0.5f) {
            const Vec3 p = p0 + ahead * f + right * o;
            if (offRoad(rb, p) < rb.width / 2 + 1.8f - 0.05f && !w.inYard(p)) {
              EXPECT_TRUE(onJunctionPatch(w, p)) << "roads " << a << " and " << b << " cross at " << p.x << "," << p.z;
            }
          }
      }
    }
  }
  static_assert(RoadLayers::shoulder < RoadLayers::road && RoadLayers::road + RoadLayers::paint < RoadLayers::junction + 0.02f);
}

TEST(Roads, EveryJunctionNamesTheFirstDepotAlongEachRoad) {
  const WorldTable& w = worldTable();
  const RoutePlanner planner(roadGraphOf(w));
  const std::vector<JunctionSign> signs = junctionSigns(w);
  int junctions = 0;
  for (size_t n = 0; n < w.nodes.size(); ++n) {
    const RoadNode& node = w.nodes[n];
    std::vector<int> roads;
    for (size_t r = 0; r < w.roads.size(); ++r)
      if (w.roads[r].from == node.id || w.roads[r].to == node.id) roads.push_back(int(r));
    if (!node.location.empty() || roads.size() <= 2) continue;
    ++junctions;
    auto sign = std::find_if(signs.begin(), signs.end(), [&](const JunctionSign& s) { return s.node == int(n); });
    ASSERT_NE(sign, signs.end()) << "no sign at node " << node.id;
    ASSERT_EQ(sign->boards.size(), roads.size()) << "node " << node.id;
    // The post stands off every road and patch.
    EXPECT_FALSE(w.onRoad(sign->post, 2)) << node.id;
    EXPECT_FALSE(onJunctionPatch(w, sign->post)) << node.id;
    for (const SignBoard& b : sign->boards) {
      EXPECT_TRUE(paintable(b.depot)) << b.depot;
      const LocationEntry* named = w.location(b.depot);
      ASSERT_NE(named, nullptr) << b.depot;
      // The named depot's route leaves along this board's road ...
      const PlannedRoute route = planner.plan(node.position, named->center);
      const Vec3 probe = route.pointAt(20);
      EXPECT_LT(offRoad(w.roads[b.road], probe), w.roads[b.road].width / 2 + 1) << b.depot;
      EXPECT_GT(dot(route.directionAt(5), b.direction), 0.5f) << b.depot << " board points away from its route";
      // ... and no depot reached along it is nearer.
      for (const LocationEntry& l : w.locations) {
        const PlannedRoute other = planner.plan(node.position, l.center);
        if (other.empty() || &l == named) continue;
        if (offRoad(w.roads[b.road], other.pointAt(20)) < w.roads[b.road].width / 2 + 1) {
          EXPECT_GE(other.length(), route.length()) << l.name << " is nearer than " << b.depot;
        }
      }
    }
  }
  EXPECT_GT(junctions, 0);
  EXPECT_EQ(signs.size(), size_t(junctions));
}

}  // namespace
}  // namespace ov
