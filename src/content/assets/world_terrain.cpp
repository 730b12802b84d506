// Heights of the world: the table's hills and a gentle ripple, the sea west
// of the coast, flat yards at the depots and roads with smoothed grades. The
// grid is the one the physics and the drawing share.
#include "content/assets/world_terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ov::content {

namespace {

constexpr float kSampleStep = 8;       // metres between road points
constexpr float kGateRun = 35;         // straight road out of a depot gate
constexpr int kGradeWindow = 9;        // road points averaged each side for the grade
constexpr float kShoulder = 35;        // metres over which the ground meets the road
constexpr float kYardBlend = 90;       // metres over which the ground meets a yard
constexpr float kRoadInset = 0.03f;    // the ground sits this far under the road surface

// The edges may come in falling order, as the coast uses them: the result is then 1 below b and 0
// above a.
float smoothstep(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float rawHeight(const TerrainShape& s, float x, float z) {
  float h = s.base + s.ripple * (std::sin(x * 0.0021f + 1.3f) * std::cos(z * 0.0017f + 0.4f) +
                                 0.45f * std::sin(x * 0.0061f + z * 0.0043f) + 0.2f * std::sin(z * 0.013f - x * 0.004f));
  for (const Hill& hill : s.hills) {
    float dx = x - hill.at.x, dz = z - hill.at.y;
    h += hill.height * std::exp(-(dx * dx + dz * dz) / (hill.radius * hill.radius));
  }
  // The blend is 0 from 200 m east of the coast and 1 from 150 m west of it, where the ground is
  // seaLevel - 6 whatever the hills add. On the coast line t is 200 / 350 = 0.57 and the blend
  // about 0.61.
  float sea = smoothstep(s.coastX + 200, s.coastX - 150, x);
  return h + (s.seaLevel - 6 - h) * sea;
}

// A depot's frame: distance outside its yard rectangle (0 inside).
float yardDistance(const LocationEntry& l, float x, float z) {
  float a = l.yawDegrees * kDegToRad, c = std::cos(a), s = std::sin(a);
  float dx = x - l.center.x, dz = z - l.center.z;
  // In the yard's own axes local z runs along the yaw. Negative values mean inside on that axis
  // and are clamped away below, so a point 3 m past one side and 4 m past the other is 5 m out.
  float lx = std::abs(dx * c - dz * s) - l.yardSize.x / 2, lz = std::abs(dx * s + dz * c) - l.yardSize.z / 2;
  float ox = std::max(lx, 0.0f), oz = std::max(lz, 0.0f);
  return std::sqrt(ox * ox + oz * oz);
}

// The ground before any road is laid. padHeight runs parallel to world.locations and must be full
// before at() is called. Where two yard blends overlap, the later location works on the result of
// the earlier.
struct Ground {
  const TerrainShape& shape;
  const WorldTable& world;
  std::vector<float> padHeight;
  float at(float x, float z) const {
    float h = rawHeight(shape, x, z);
    for (size_t i = 0; i < world.locations.size(); ++i) {
      float d = yardDistance(world.locations[i], x, z);
      if (d < kYardBlend) h = padHeight[i] + (h - padHeight[i]) * smoothstep(0, kYardBlend, d);
    }
    return h;
  }
};

// Centripetal Catmull-Rom: no loops or cusps where control points are
// unevenly spaced (a short straight out of a gate before a long bend).
Vec2 catmull(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float u) {
  // Knots lie the square root of the distance apart. The floor of 0.001 keeps the divisions in mix
  // away from zero when two control points coincide.
  auto knot = [](float t, Vec2 a, Vec2 b) { return t + std::max(1e-3f, std::sqrt(std::hypot(b.x - a.x, b.y - a.y))); };
  float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
  float t = t1 + (t2 - t1) * u;
  auto mix = [](Vec2 a, Vec2 b, float ta, float tb, float x) {
    float w = (x - ta) / (tb - ta);
    return Vec2{a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w};
  };
  Vec2 a1 = mix(p0, p1, t0, t1, t), a2 = mix(p1, p2, t1, t2, t), a3 = mix(p2, p3, t2, t3, t);
  Vec2 b1 = mix(a1, a2, t0, t2, t), b2 = mix(a2, a3, t1, t3, t);
  return mix(b1, b2, t1, t2, t);
}

// The road's centre line through its control points, one point every few metres.
std::vector<Vec2> sampleCurve(const std::vector<Vec2>& c) {
  std::vector<Vec2> out{c.front()};
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    // An end span has no outer neighbour, so the inner point is mirrored through the end: points
    // at 0 and 10 give one at -10.
    Vec2 p0 = i > 0 ? c[i - 1] : Vec2{2 * c[0].x - c[1].x, 2 * c[0].y - c[1].y};
    Vec2 p3 = i + 2 < c.size() ? c[i + 2] : Vec2{2 * c[i + 1].x - c[i].x, 2 * c[i + 1].y - c[i].y};
    float len = std::hypot(c[i + 1].x - c[i].x, c[i + 1].y - c[i].y);
    // A 50 m span gives ceil(50 / 8) = 7 steps. Counting from k = 1 leaves out the span's first
    // point, which is already in the list.
    int n = std::max(1, static_cast<int>(std::ceil(len / kSampleStep)));
    for (int k = 1; k <= n; ++k) out.push_back(catmull(p0, c[i], c[i + 1], p3, float(k) / n));
  }
  return out;
}

// The radius of the tightest bend along the curve, away from its ends.
float tightestRadius(const std::vector<Vec2>& p) {
  float tightest = std::numeric_limits<float>::max();
  for (size_t i = 1; i + 1 < p.size(); ++i) {
    Vec2 a{p[i].x - p[i - 1].x, p[i].y - p[i - 1].y}, b{p[i + 1].x - p[i].x, p[i + 1].y - p[i].y};
    float la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
    if (la < 1e-3f || lb < 1e-3f) continue;
    float cross = (a.x * b.y - a.y * b.x) / (la * lb), dot = (a.x * b.x + a.y * b.y) / (la * lb);
    float turn = std::abs(std::atan2(cross, dot));
    // Length over turn: two 8 m pieces meeting at 0.2 rad give 8 / 0.2 = 40 m. Straight joints are
    // skipped, so a straight road returns the largest float and passes the radius check.
    if (turn > 1e-4f) tightest = std::min(tightest, 0.5f * (la + lb) / turn);
  }
  return tightest;
}

// Grades: the ground under the road averaged along it, ends pinned to the nodes.
std::vector<float> roadHeights(const std::vector<Vec2>& p, const Ground& g, float startH, float endH, float minH) {
  std::vector<float> raw(p.size()), out(p.size());
  for (size_t i = 0; i < p.size(); ++i) raw[i] = g.at(p[i].x, p[i].y);
  const int n = static_cast<int>(p.size());
  for (int i = 0; i < n; ++i) {
    float sum = 0;
    int count = 0;
    for (int k = std::max(0, i - kGradeWindow); k <= std::min(n - 1, i + kGradeWindow); ++k, ++count) sum += raw[k];
    out[i] = sum / count;
  }
  // Averaging moves the ends off their nodes, so the error is spread linearly along the road: with
  // e0 = 2 and e1 = -1 the middle point rises by 0.5.
  float e0 = startH - out.front(), e1 = endH - out.back();
  for (int i = 0; i < n; ++i) out[i] = std::max(minH, out[i] + e0 + (e1 - e0) * (n > 1 ? float(i) / (n - 1) : 0));
  out.front() = startH;
  out.back() = endH;
  return out;
}

// One entry per grid corner: the distance to the edge of the nearest road, negative on the road
// itself, and that road's height at its nearest point.
struct Stamp {
  std::vector<float> distance, height;
};

void stampRoad(const TerrainGrid& grid, Stamp& stamp, const RoadEdge& road) {
  // Has to cover the later blend, which ends kShoulder plus 1.5 cells from the road's edge; a
  // smaller box would cut the slope off in a step.
  const float reach = road.width / 2 + kShoulder + grid.cell * 2;
  for (size_t i = 1; i < road.points.size(); ++i) {
    Vec3 a = road.points[i - 1], b = road.points[i];
    int c0 = std::max(0, int((std::min(a.x, b.x) - reach - grid.minX) / grid.cell));
    int c1 = std::min(grid.columns - 1, int((std::max(a.x, b.x) + reach - grid.minX) / grid.cell) + 1);
    int r0 = std::max(0, int((std::min(a.z, b.z) - reach - grid.minZ) / grid.cell));
    int r1 = std::min(grid.rows - 1, int((std::max(a.z, b.z) + reach - grid.minZ) / grid.cell) + 1);
    float abx = b.x - a.x, abz = b.z - a.z, len2 = abx * abx + abz * abz;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        float x = grid.minX + c * grid.cell, z = grid.minZ + r * grid.cell;
        float t = len2 > 0 ? std::clamp(((x - a.x) * abx + (z - a.z) * abz) / len2, 0.0f, 1.0f) : 0;
        float d = std::hypot(a.x + abx * t - x, a.z + abz * t - z) - road.width / 2;
        size_t k = static_cast<size_t>(r) * grid.columns + c;
        if (d < stamp.distance[k]) {
          stamp.distance[k] = d;
          stamp.height[k] = a.y + (b.y - a.y) * t;
        }
      }
  }
}

}  // namespace

float TerrainGrid::heightAt(float x, float z) const {
  if (columns < 2 || rows < 2) return 0;
  // NaN passes std::clamp untouched and would index outside the grid: a
  // point that is not a number reads the grid's first corner.
  auto cellOf = [&](float v, float origin, int count) {
    float f = (v - origin) / cell;
    // The upper limit keeps column c + 1 inside the grid: 11 columns clamp at 9.9999, which is
    // cell 9 with column 10 as its far corner. Points outside read the border.
    return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, float(count - 1) - 1e-4f);
  };
  float fx = cellOf(x, minX, columns), fz = cellOf(z, minZ, rows);
  int c = static_cast<int>(fx), r = static_cast<int>(fz);
  float tx = fx - c, tz = fz - r;
  float h00 = at(c, r), h10 = at(c + 1, r), h01 = at(c, r + 1), h11 = at(c + 1, r + 1);
  // Each cell is two flat triangles split along the h10-h01 diagonal, not a bilinear patch. With
  // corners h00 = 0, h10 = 2, h01 = 4 and h11 = 10 both formulas give 3 at the centre, so the
  // surface has no step there.
  if (tx + tz <= 1) return h00 + tx * (h10 - h00) + tz * (h01 - h00);
  return h11 + (1 - tx) * (h01 - h11) + (1 - tz) * (h10 - h11);
}

// The order matters: pad heights first, since Ground reads them, then road grades, the grid, the
// road stamps and the yards. Only then are roads, nodes and poses set to the finished ground.
// `controls` needs an entry for every road, as it is indexed unchecked.
void buildTerrainAndRoads(WorldTable& world, const TerrainShape& shape, const std::vector<std::vector<Vec2>>& controls,
                          const std::function<void(size_t, const std::string&)>& fail) {
  Ground ground{shape, world, {}};
  // Uses rawHeight because Ground::at would already read the pads being filled here. A pad lies at
  // least 2.5 m above the sea.
  for (const auto& l : world.locations)
    ground.padHeight.push_back(std::max(rawHeight(shape, l.center.x, l.center.z), shape.seaLevel + 2.5f));
  auto nodeHeight = [&](const RoadNode& n) {
    for (size_t i = 0; i < world.locations.size(); ++i)
      if (world.locations[i].name == n.location) return ground.padHeight[i];
    return std::max(ground.at(n.position.x, n.position.z), shape.seaLevel + 1.5f);
  };
  for (auto& l : world.locations) l.center.y = ground.padHeight[&l - world.locations.data()];

  // Centre lines: a straight run out of each depot gate, then the curve.
  for (size_t i = 0; i < world.roads.size(); ++i) {
    RoadEdge& road = world.roads[i];
    std::vector<Vec2> c = controls[i];
    auto gateRun = [&](int nodeId) -> std::optional<Vec2> {
      const RoadNode* n = world.node(nodeId);
      const LocationEntry* l = n->location.empty() ? nullptr : world.location(n->location);
      if (!l) return std::nullopt;
      float a = l->yawDegrees * kDegToRad;
      // The run leaves against the yaw direction: at yaw 0 a gate at (100, 200) gets its extra
      // point at (100, 165).
      return Vec2{n->position.x - std::sin(a) * kGateRun, n->position.z - std::cos(a) * kGateRun};
    };
    // Inserted just inside the ends, so the nodes stay the first and last control points.
    if (auto run = gateRun(road.from)) c.insert(c.begin() + 1, *run);
    if (auto run = gateRun(road.to)) c.insert(c.end() - 1, *run);
    std::vector<Vec2> line = sampleCurve(c);
    float radius = tightestRadius(line);
    if (radius < kMinCurveRadius)
      fail(i, "a curve of " + std::to_string(static_cast<int>(radius)) + " m radius is tighter than the " +
                  std::to_string(static_cast<int>(kMinCurveRadius)) + " m a truck with a trailer takes at 40 km/h");
    // The floor of 1.2 m above the sea is below the lowest node height, 1.5 m, so it never pulls
    // against the pinned ends.
    auto heights = roadHeights(line, ground, nodeHeight(*world.node(road.from)), nodeHeight(*world.node(road.to)),
                               shape.seaLevel + 1.2f);
    road.points.clear();
    for (size_t k = 0; k < line.size(); ++k) road.points.push_back({line[k].x, heights[k], line[k].y});
  }

  auto grid = std::make_shared<TerrainGrid>();
  grid->minX = shape.minX;
  grid->minZ = shape.minZ;
  grid->cell = shape.cell;
  grid->columns = static_cast<int>(std::round(shape.sizeX / shape.cell)) + 1;
  grid->rows = static_cast<int>(std::round(shape.sizeZ / shape.cell)) + 1;
  grid->seaLevel = shape.seaLevel;
  grid->heights.resize(static_cast<size_t>(grid->columns) * grid->rows);
  for (int r = 0; r < grid->rows; ++r)
    for (int c = 0; c < grid->columns; ++c)
      grid->heights[static_cast<size_t>(r) * grid->columns + c] =
          ground.at(grid->minX + c * grid->cell, grid->minZ + r * grid->cell);

  Stamp stamp{std::vector<float>(grid->heights.size(), std::numeric_limits<float>::max()),
              std::vector<float>(grid->heights.size(), 0)};
  for (const auto& road : world.roads) stampRoad(*grid, stamp, road);
  // A cell's diagonal is 1.41 cells, so with 1.5 every corner of a cell the road touches takes the
  // road's height and no slope cuts through the surface.
  const float flat = grid->cell * 1.5f;
  for (size_t k = 0; k < grid->heights.size(); ++k) {
    float d = stamp.distance[k];
    if (d > flat + kShoulder) continue;
    float road = stamp.height[k] - kRoadInset;
    // With 10 m cells the ground follows the road up to 15 m from its edge, is halfway back at
    // 32.5 m and is untouched from 50 m.
    grid->heights[k] = road + (grid->heights[k] - road) * smoothstep(flat, flat + kShoulder, d);
  }
  // The yards stay exactly flat, with a cell of margin.
  for (size_t i = 0; i < world.locations.size(); ++i) {
    // Runs after the road blend, which would otherwise leave the yard's corners at road heights.
    const LocationEntry& l = world.locations[i];
    // Half the diagonal covers the yard at any yaw: 40 by 30 m with 10 m cells gives 25 + 15 + 10
    // = 50 m.
    float reach = std::hypot(l.yardSize.x, l.yardSize.z) / 2 + flat + grid->cell;
    int c0 = std::max(0, int((l.center.x - reach - grid->minX) / grid->cell));
    int c1 = std::min(grid->columns - 1, int((l.center.x + reach - grid->minX) / grid->cell) + 1);
    int r0 = std::max(0, int((l.center.z - reach - grid->minZ) / grid->cell));
    int r1 = std::min(grid->rows - 1, int((l.center.z + reach - grid->minZ) / grid->cell) + 1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        if (yardDistance(l, grid->minX + c * grid->cell, grid->minZ + r * grid->cell) <= flat)
          grid->heights[static_cast<size_t>(r) * grid->columns + c] = ground.padHeight[i];
  }
  world.terrain = grid;

  // The road surface a hair over the ground actually laid.
  for (auto& road : world.roads)
    for (Vec3& p : road.points) p.y = grid->heightAt(p.x, p.z) + kRoadInset;
  // Nodes are read from the grid just as the road points are, so a road's ends and its nodes stay
  // at one height.
  for (auto& n : world.nodes) n.position.y = grid->heightAt(n.position.x, n.position.z) + kRoadInset;
  for (auto& l : world.locations) {
    l.gate.y = l.center.y;
    auto lift = [&](Pose& p) { p.position.y = l.center.y; };
    for (Pose& p : l.startingPoints) lift(p);
    lift(l.trailerMarker);
    lift(l.cargoZone);
    lift(l.finishZone);
  }
}

}  // namespace ov::content
