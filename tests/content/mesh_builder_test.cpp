// The kit's paving shapes: a slab round a hole and a ring meet without gaps
// or overlaps, and every face they draw faces up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "content/kit/kit.h"

namespace ov {
namespace {

using content::MeshBuilder;

constexpr float kPiF = 3.14159265f;

// The area of a regular polygon of n sides with its corners at radius r.
float polygonArea(float r, int n) { return 0.5f * n * r * r * std::sin(2 * kPiF / n); }

struct TopFaces {
  float area = 0;
  int facingDown = 0;
  int insideHole = 0;
};

// The faces at height y: their area, how many wind to face down, and how
// many have their middle closer than `holeRadius` to `hole`.
TopFaces topFaces(const MeshData& m, float y, Vec2 hole, float holeRadius) {
  TopFaces t;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    if (std::fabs(a.y - y) > 1e-4f || std::fabs(b.y - y) > 1e-4f || std::fabs(c.y - y) > 1e-4f) continue;
    const Vec3 n = cross(b - a, c - a);
    t.area += n.length() / 2;
    if (n.y <= 0) ++t.facingDown;
    const Vec3 mid = (a + b + c) / 3;
    if (std::hypot(mid.x - hole.x, mid.z - hole.y) < holeRadius) ++t.insideHole;
  }
  return t;
}

TEST(MeshBuilder, ASlabRoundAHoleCoversAllButThePolygonOfTheHole) {
  struct Case {
    Vec2 min, max, hole;
    float radius;
    int segments;
  } const cases[] = {
      {{-30, -27}, {30, 19}, {0, 0}, 7.9f, 24},  // off-centre in the slab
      {{-5, -5}, {5, 5}, {0, 0}, 2, 6},          // corners in the middle of sectors
      {{0, 0}, {40, 10}, {30, 5}, 3, 12},        // long, the hole near one end
  };
  for (const Case& c : cases) {
    MeshBuilder b;
    b.slabWithHole(c.min, c.max, 0, 0.1f, c.hole, c.radius, Color::white(), c.segments);
    const auto mesh = b.build();
    const TopFaces top = topFaces(*mesh, 0.1f, c.hole, c.radius * std::cos(kPiF / c.segments) * 0.99f);
    const float expected = (c.max.x - c.min.x) * (c.max.y - c.min.y) - polygonArea(c.radius, c.segments);
    EXPECT_NEAR(top.area, expected, expected * 1e-4f) << c.segments << " sides";
    EXPECT_EQ(top.facingDown, 0);
    EXPECT_EQ(top.insideHole, 0);
  }
}

TEST(MeshBuilder, ARingsTopIsTheBandBetweenItsPolygonsAndFacesUp) {
  MeshBuilder b;
  b.ring({1, 0.5f, -2}, 6.4f, 7.9f, 1, Color::white(), 24);
  const auto mesh = b.build();
  const TopFaces top = topFaces(*mesh, 1, {1, -2}, 6.4f * std::cos(kPiF / 24) * 0.99f);
  const float expected = polygonArea(7.9f, 24) - polygonArea(6.4f, 24);
  EXPECT_NEAR(top.area, expected, expected * 1e-4f);
  EXPECT_EQ(top.facingDown, 0);
  EXPECT_EQ(top.insideHole, 0);
}

// A blob is a closed, outward-facing ellipsoid within its radii, whatever its rings.
TEST(MeshBuilder, ABlobIsClosedAndFacesOut) {
  for (int rings : {2, 3, 5}) {
    MeshBuilder b;
    const Vec3 centre{1, 2, 3}, radii{2, 1, 1.5f};
    b.blob(centre, radii, Color::white(), 7, rings);
    const auto mesh = b.build();
    int inward = 0, outside = 0;
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
      const Vec3 a = mesh->positions[mesh->indices[i]], p = mesh->positions[mesh->indices[i + 1]],
                 c = mesh->positions[mesh->indices[i + 2]];
      if (dot(cross(p - a, c - a), (a + p + c) / 3 - centre) <= 0) ++inward;
    }
    for (Vec3 p : mesh->positions) {
      const Vec3 d = p - centre;
      const float r = d.x * d.x / 4 + d.y * d.y + d.z * d.z / 2.25f;
      if (std::fabs(r - 1) > 1e-3f) ++outside;
    }
    EXPECT_EQ(inward, 0) << rings << " rings";
    EXPECT_EQ(outside, 0) << rings << " rings";
    EXPECT_EQ(mesh->indices.size() / 3, static_cast<size_t>(7 * 2 * (rings - 1))) << rings << " rings";
    // Closed: every edge is shared by exactly two faces.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
      for (int k = 0; k < 3; ++k) {
        uint32_t u = mesh->indices[i + k], v = mesh->indices[i + (k + 1) % 3];
        ++edges[{std::min(u, v), std::max(u, v)}];
      }
    EXPECT_TRUE(std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second == 2; })) << rings;
  }
}

}  // namespace
}  // namespace ov
