#include "content/assets/road_signs.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/assets/road_markings.h"
#include "content/kit/kit.h"
#include "content/kit/sign_text.h"
#include "content/screens/guidance_display.h"
#include "world/RoutePlanner.h"

namespace ov::content {

namespace {

constexpr float kProbe = 20;         // metres along a road that tell its branch
constexpr float kLetter = 0.34f;     // painted letter height
constexpr float kBoardHeight = 0.5f;
constexpr float kFirstBoard = 2.3f;  // the lowest board's middle over the ground
const Color kBoard(0.1f, 0.36f, 0.22f), kLettering(0.97f, 0.97f, 0.95f), kPost(0.55f, 0.56f, 0.58f);

Vec3 flat(Vec3 v) { return Vec3{v.x, 0, v.z}; }

// The point `metres` along a road from its end at `node`.
Vec3 alongFrom(const RoadEdge& r, int nodeId, float metres) {
  std::vector<Vec3> line = r.points;
  if (r.to == nodeId) std::reverse(line.begin(), line.end());
  for (size_t i = 1; i < line.size(); ++i) {
    const float step = (line[i] - line[i - 1]).length();
    if (step >= metres) return line[i - 1] + (line[i] - line[i - 1]) * (metres / step);
    metres -= step;
  }
  return line.back();
}

// The road among `roads` whose first stretch from the junction the route runs along.
int branchOf(const PlannedRoute& route, const std::vector<int>& roads, const WorldTable& w, int nodeId) {
  const Vec3 probe = route.pointAt(std::min(kProbe, route.length()));
  int best = -1;
  float bestGap = 1e9f;
  for (int r : roads) {
    const float gap = flat(alongFrom(w.roads[r], nodeId, kProbe) - probe).length();
    if (gap < bestGap) best = r, bestGap = gap;
  }
  return best;
}

// The foot of the post: out along the middle of the widest gap between the
// roads, the first spot clear of every road, patch and yard.
Vec3 postSpot(const WorldTable& w, Vec3 at, const std::vector<SignBoard>& boards) {
  std::vector<float> angles;
  for (const SignBoard& b : boards) angles.push_back(std::atan2(b.direction.z, b.direction.x));
  std::sort(angles.begin(), angles.end());
  float bestGap = 0, bisector = 0;
  for (size_t i = 0; i < angles.size(); ++i) {
    const float next = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 2 * float(M_PI);
    if (next - angles[i] > bestGap) bestGap = next - angles[i], bisector = (angles[i] + next) / 2;
  }
  const Vec3 out{std::cos(bisector), 0, std::sin(bisector)};
  for (float r = RoadLayers::junctionHalf; r < 60; r += 0.5f) {
    Vec3 p = at + out * r;
    if (!w.onRoad(p, 4) && !onJunctionPatch(w, p, 1) && !w.inYard(p, 3)) {
      p.y = w.terrainHeight(p.x, p.z);
      return p;
    }
  }
  return at + out * 60;
}

void paintSign(MeshBuilder& m, const JunctionSign& s) {
  const float top = kFirstBoard + kBoardHeight * 1.2f * float(s.boards.size() - 1) + 0.5f;
  m.box(s.post + Vec3{0, top / 2, 0}, {0.14f, top, 0.14f}, kPost);
  float y = kFirstBoard;
  for (const SignBoard& b : s.boards) {
    const float yaw = std::atan2(-b.direction.z, b.direction.x) * 180 / float(M_PI);
    const Quat turn = Quat::angleAxis(yaw, Vec3::up());
    const float length = paintedWidth(b.depot, kLetter) + 0.6f;
    const Vec3 centre = s.post + b.direction * (length / 2 + 0.1f) + Vec3{0, y, 0};
    m.box(centre, {length, kBoardHeight, 0.06f}, kBoard, turn);
    // Lettered on both faces, each reading from the post outward on one side
    // and toward it on the other, as a finger post does.
    paintText(m, b.depot, centre + turn * Vec3{0, 0, -0.03f}, yaw, kLetter, kLettering, 0.01f);
    paintText(m, b.depot, centre + turn * Vec3{0, 0, 0.03f}, yaw + 180, kLetter, kLettering, 0.01f);
    y += kBoardHeight * 1.2f;
  }
}

}  // namespace

std::vector<JunctionSign> junctionSigns(const WorldTable& w) {
  const RoutePlanner planner(roadGraphOf(w));
  std::vector<JunctionSign> signs;
  for (size_t n = 0; n < w.nodes.size(); ++n) {
    const RoadNode& node = w.nodes[n];
    if (!node.location.empty()) continue;
    std::vector<int> roads;
    for (size_t r = 0; r < w.roads.size(); ++r)
      if (w.roads[r].from == node.id || w.roads[r].to == node.id) roads.push_back(int(r));
    if (roads.size() <= 2) continue;
    std::map<int, SignBoard> nearest;  // road -> the first depot that way
    for (const LocationEntry& l : w.locations) {
      const PlannedRoute route = planner.plan(node.position, l.center);
      if (route.empty()) continue;
      const int road = branchOf(route, roads, w, node.id);
      auto found = nearest.find(road);
      if (found != nearest.end() && found->second.distance <= route.length()) continue;
      const Vec3 dir = flat(alongFrom(w.roads[road], node.id, kProbe) - node.position).normalized();
      nearest[road] = {road, dir, l.name, route.length()};
    }
    JunctionSign sign{int(n), {}, {}};
    for (int r : roads)
      if (nearest.count(r)) sign.boards.push_back(nearest[r]);
    sign.post = postSpot(w, node.position, sign.boards);
    signs.push_back(sign);
  }
  return signs;
}

void buildRoadSigns(Engine& e, Transform& parent, const WorldTable& w) {
  Material painted{"Road sign", Color::white()};
  for (const JunctionSign& s : junctionSigns(w)) {
    MeshBuilder m;
    paintSign(m, s);
    meshPart(e, &parent, "Sign " + std::to_string(s.node), m.build(), painted, 500);
  }
}

}  // namespace ov::content
