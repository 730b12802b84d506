/*
 * Finds the shortest way by road between two free points. The constructor turns the world table
 * into roads with running distances, linked by node index. A plan snaps both ends to their nearest
 * roads, cuts those roads there, runs Dijkstra over the resulting graph and joins the road pieces
 * it used into one path. Distances are measured on the ground plane, so height never affects the
 * choice.
 */
#include "content/assets/road_planner.h"

#include <algorithm>
#include <limits>
#include <queue>

#include "content/tables/tables.h"

namespace ov::content {

namespace {

float flatDistance(Vec3 a, Vec3 b) { return Vec2{a.x - b.x, a.z - b.z}.length(); }

// Neighbouring pieces both contain the node where they meet; dropping a point within a millimetre
// of the last one keeps it single.
void append(std::vector<Vec3>& path, const std::vector<Vec3>& more) {
  for (Vec3 p : more)
    if (path.empty() || flatDistance(path.back(), p) > 1e-3f) path.push_back(p);
}

}  // namespace

RoadPlanner::RoadPlanner(const WorldTable& world) {
  std::vector<int> ids;
  for (const RoadNode& n : world.nodes) {
    ids.push_back(n.id);
    nodes_.push_back(n.position);
  }
  // An unknown id gives ids.size(), one past the last index, which the check below uses to drop
  // the road.
  auto index = [&](int id) { return static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin()); };
  for (const RoadEdge& e : world.roads) {
    Road r;
    r.from = index(e.from), r.to = index(e.to);
    // Skipping roads with fewer than two points lets the searches below rely on at least one
    // segment per road.
    if (r.from >= static_cast<int>(ids.size()) || r.to >= static_cast<int>(ids.size()) || e.points.size() < 2) continue;
    r.points = e.points;
    float sum = 0;
    for (size_t i = 0; i < r.points.size(); ++i) {
      if (i > 0) sum += flatDistance(r.points[i - 1], r.points[i]);
      r.at.push_back(sum);
    }
    roads_.push_back(std::move(r));
  }
}

// Projects the point onto each segment and keeps the closest hit. On a tie the earlier road wins,
// and without roads the result keeps road -1.
RoadPlanner::OnRoad RoadPlanner::nearest(Vec3 p) const {
  OnRoad best;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t ri = 0; ri < roads_.size(); ++ri) {
    const Road& r = roads_[ri];
    for (size_t i = 1; i < r.points.size(); ++i) {
      Vec3 a = r.points[i - 1], b = r.points[i];
      Vec2 ab{b.x - a.x, b.z - a.z}, ap{p.x - a.x, p.z - a.z};
      float len2 = ab.x * ab.x + ab.y * ab.y;
      // Clamping holds the hit within the segment; a segment of zero length uses its first point.
      float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
      Vec3 q = a + (b - a) * t;
      float d = flatDistance(p, q);
      if (d < bestDistance) {
        bestDistance = d;
        best = {static_cast<int>(ri), r.at[i - 1] + (r.at[i] - r.at[i - 1]) * t, q};
      }
    }
  }
  return best;
}

std::vector<Vec3> RoadPlanner::piece(const Road& r, float a, float b) const {
  auto pointAt = [&](float s) {
    // With distances {0, 10, 30}, s = 15 finds index 2 and t = 0.25. At s = 30 the search runs off
    // the end, and the clamp brings it back to index 2 with t = 1.
    size_t i = static_cast<size_t>(std::upper_bound(r.at.begin(), r.at.end(), s) - r.at.begin());
    i = std::clamp<size_t>(i, 1, r.points.size() - 1);
    float span = r.at[i] - r.at[i - 1];
    float t = span > 0 ? std::clamp((s - r.at[i - 1]) / span, 0.0f, 1.0f) : 0;
    return r.points[i - 1] + (r.points[i] - r.points[i - 1]) * t;
  };
  std::vector<Vec3> out{pointAt(a)};
  if (a <= b) {
    // The strict comparisons leave out points lying exactly at a or b, which pointAt already
    // supplies.
    for (size_t i = 0; i < r.points.size(); ++i)
      if (r.at[i] > a && r.at[i] < b) out.push_back(r.points[i]);
  } else {
    for (size_t i = r.points.size(); i-- > 0;)
      if (r.at[i] < a && r.at[i] > b) out.push_back(r.points[i]);
  }
  out.push_back(pointAt(b));
  return out;
}

std::vector<Vec3> RoadPlanner::plan(Vec3 from, Vec3 to) const {
  if (roads_.empty()) return {};
  // The straight legs from the ends to these points carry no cost, as they are the same for any
  // route.
  const OnRoad s = nearest(from), g = nearest(to);
  // Nodes: the road nodes, then the start (n) and the goal (n + 1).
  const int n = static_cast<int>(nodes_.size()), start = n, goal = n + 1;
  struct Link { int to; float cost; int road; float a, b; };  // road -1: none
  std::vector<std::vector<Link>> links(static_cast<size_t>(n + 2));
  auto link = [&](int u, int v, float cost, int road, float a, float b) {
    links[static_cast<size_t>(u)].push_back({v, cost, road, a, b});
    // The way back swaps a and b, so piece() later returns the points in travel order.
    links[static_cast<size_t>(v)].push_back({u, cost, road, b, a});
  };
  for (size_t ri = 0; ri < roads_.size(); ++ri) {
    const Road& r = roads_[ri];
    if (static_cast<int>(ri) == s.road || static_cast<int>(ri) == g.road) continue;  // split below
    link(r.from, r.to, r.length(), static_cast<int>(ri), 0, r.length());
  }
  // The roads the ends lie on, cut at them (both on one road: cut twice).
  auto cutRoad = [&](int road, std::vector<std::pair<float, int>> cuts) {
    const Road& r = roads_[static_cast<size_t>(road)];
    cuts.insert(cuts.begin(), {0.0f, r.from});
    cuts.push_back({r.length(), r.to});
    // Only the inner cuts are sorted, so the road's own ends stay outermost even when a cut falls
    // at 0 or at full length. On a 100 m road with the start at 70 and the goal at 30, the links
    // are 0-30, 30-70 and 70-100.
    std::sort(cuts.begin() + 1, cuts.end() - 1);
    for (size_t i = 1; i < cuts.size(); ++i)
      link(cuts[i - 1].second, cuts[i].second, cuts[i].first - cuts[i - 1].first, road, cuts[i - 1].first,
           cuts[i].first);
  };
  if (s.road == g.road) {
    cutRoad(s.road, {{s.along, start}, {g.along, goal}});
  } else {
    cutRoad(s.road, {{s.along, start}});
    cutRoad(g.road, {{g.along, goal}});
  }
  // Dijkstra over a handful of nodes.
  std::vector<float> best(links.size(), std::numeric_limits<float>::max());
  // These point into the link lists, so no link may be added once the search has begun.
  std::vector<const Link*> via(links.size(), nullptr);
  std::vector<int> prev(links.size(), -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  best[static_cast<size_t>(start)] = 0;
  open.push({0, start});
  while (!open.empty()) {
    auto [d, u] = open.top();
    open.pop();
    // A node is queued again whenever its distance improves; older, longer entries are dropped
    // here.
    if (d > best[static_cast<size_t>(u)]) continue;
    for (const Link& l : links[static_cast<size_t>(u)]) {
      float nd = d + l.cost;
      if (nd < best[static_cast<size_t>(l.to)]) {
        best[static_cast<size_t>(l.to)] = nd;
        via[static_cast<size_t>(l.to)] = &l;
        prev[static_cast<size_t>(l.to)] = u;
        open.push({nd, l.to});
      }
    }
  }
  if (!via[static_cast<size_t>(goal)]) return {};
  std::vector<const Link*> steps;
  // Walks from the goal back to the start, hence the reversal that follows.
  for (int v = goal; v != start; v = prev[static_cast<size_t>(v)]) steps.push_back(via[static_cast<size_t>(v)]);
  std::reverse(steps.begin(), steps.end());
  std::vector<Vec3> path{from};
  for (const Link* l : steps) append(path, piece(roads_[static_cast<size_t>(l->road)], l->a, l->b));
  append(path, {to});
  return path;
}

}  // namespace ov::content
