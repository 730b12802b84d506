/*
 * Finds the shortest drive between two points over a graph of roads and yards, measuring distances
 * on the ground plane. The planner's constructor stores running lengths for each edge; plan then
 * asks accesses how both ends reach the graph, runs Dijkstra's search from the start's accesses
 * and joins legs and edges into a PlannedRoute. The route keeps running lengths of its own, which
 * turn a distance along it into a point or direction and let project turn a position back into a
 * distance.
 */
#include "world/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace ov {

namespace {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
float flatDistance(Vec3 a, Vec3 b) { return distance(flat(a), flat(b)); }

// The nearest point of segment ab to p on the ground plane, as a fraction of ab.
float nearestFraction(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = flat(b - a);
  float len2 = dot(ab, ab);
  // A segment with no ground length yields its start instead of a division by zero.
  return len2 > 0 ? std::clamp(dot(flat(p - a), ab) / len2, 0.0f, 1.0f) : 0.0f;
}

// Skips a point within 1 cm of the last one kept, so pieces that share a node join without
// doubling it.
void append(std::vector<Vec3>& out, const std::vector<Vec3>& more) {
  for (Vec3 p : more)
    if (out.empty() || flatDistance(out.back(), p) > 0.01f) out.push_back(p);
}

}  // namespace

// --- PlannedRoute ---------------------------------------------------------------

PlannedRoute::PlannedRoute(std::vector<Vec3> points) {
  for (Vec3 p : points)
    if (points_.empty() || flatDistance(points_.back(), p) > 0.01f) points_.push_back(p);
  if (points_.size() == 1) points_.push_back(points_.back());  // start on the goal: a route of no length
  s_.assign(points_.size(), 0);
  for (size_t i = 1; i < points_.size(); ++i) s_[i] = s_[i - 1] + flatDistance(points_[i - 1], points_[i]);
}

// Needs at least two points, which the constructor ensures for a route that is not empty. With
// running lengths 0, 10, 25, s = 10 gives segment 1, and s = 25 is capped to 1 because the last
// point starts no segment.
size_t PlannedRoute::segmentAt(float s) const {
  auto it = std::upper_bound(s_.begin(), s_.end(), s);
  size_t i = it == s_.begin() ? 0 : size_t(it - s_.begin()) - 1;
  return std::min(i, s_.size() - 2);
}

Vec3 PlannedRoute::pointAt(float s) const {
  if (empty()) return {};
  s = std::clamp(s, 0.0f, length());
  size_t i = segmentAt(s);
  float seg = s_[i + 1] - s_[i];
  return lerp(points_[i], points_[i + 1], seg > 0 ? (s - s_[i]) / seg : 0.0f);
}

Vec3 PlannedRoute::directionAt(float s) const {
  if (empty()) return Vec3::forward();
  size_t i = segmentAt(std::clamp(s, 0.0f, length()));
  Vec3 d = flat(points_[i + 1] - points_[i]);
  return d.length() > 1e-4f ? d.normalized() : Vec3::forward();
}

// Tests whole segments, from the one holding `from` to the one holding `to`, so the result can lie
// a little outside that window. On a tie the earlier segment wins.
PlannedRoute::Projection PlannedRoute::project(Vec3 p, float from, float to) const {
  Projection best;
  if (empty()) return best;
  size_t first = segmentAt(std::max(0.0f, from)), last = segmentAt(std::min(length(), to));
  float bestOff = std::numeric_limits<float>::max();
  for (size_t i = first; i <= last; ++i) {
    float t = nearestFraction(p, points_[i], points_[i + 1]);
    float off = flatDistance(p, lerp(points_[i], points_[i + 1], t));
    if (off < bestOff) {
      bestOff = off;
      best = {s_[i] + t * (s_[i + 1] - s_[i]), off};
    }
  }
  return best;
}

// --- RoutePlanner ---------------------------------------------------------------

RoutePlanner::RoutePlanner(RoadGraph graph) : graph_(std::move(graph)) {
  for (const RoadGraph::Edge& e : graph_.edges) {
    std::vector<float> s(e.points.size(), 0);
    for (size_t i = 1; i < e.points.size(); ++i) s[i] = s[i - 1] + flatDistance(e.points[i - 1], e.points[i]);
    edgeS_.push_back(std::move(s));
  }
}

int RoutePlanner::yardAt(Vec3 p) const {
  for (size_t i = 0; i < graph_.yards.size(); ++i) {
    const RoadGraph::Yard& y = graph_.yards[i];
    // Turns the offset into the yard's own axes, where size.y is the extent along z. For a 40 by
    // 20 yard at 90 degrees, a point 15 m along world x gets lz = 15, beyond the half extent of
    // 10, and is outside.
    float a = y.yawDegrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    float dx = p.x - y.center.x, dz = p.z - y.center.z;
    float lx = dx * c - dz * s, lz = dx * s + dz * c;
    if (std::fabs(lx) <= y.size.x / 2 && std::fabs(lz) <= y.size.y / 2) return int(i);
  }
  return -1;
}

RoutePlanner::OnRoad RoutePlanner::nearestRoad(Vec3 p) const {
  OnRoad best;
  best.off = std::numeric_limits<float>::max();
  for (size_t e = 0; e < graph_.edges.size(); ++e) {
    const auto& pts = graph_.edges[e].points;
    for (size_t i = 1; i < pts.size(); ++i) {
      float t = nearestFraction(p, pts[i - 1], pts[i]);
      Vec3 q = lerp(pts[i - 1], pts[i], t);
      float off = flatDistance(p, q);
      if (off < best.off) best = {int(e), edgeS_[e][i - 1] + t * (edgeS_[e][i] - edgeS_[e][i - 1]), off, q};
    }
  }
  return best;
}

// The edge's points from `fromS` to `toS` metres along it, either way round.
std::vector<Vec3> RoutePlanner::along(int edge, float fromS, float toS) const {
  const auto& pts = graph_.edges[size_t(edge)].points;
  const auto& s = edgeS_[size_t(edge)];
  std::vector<Vec3> out;
  // Distances beyond either end of the edge are held to that end.
  auto at = [&](float x) {
    for (size_t i = 1; i < pts.size(); ++i)
      if (x <= s[i] || i + 1 == pts.size()) {
        float seg = s[i] - s[i - 1];
        return lerp(pts[i - 1], pts[i], seg > 0 ? std::clamp((x - s[i - 1]) / seg, 0.0f, 1.0f) : 0.0f);
      }
    return pts.back();
  };
  out.push_back(at(fromS));
  if (fromS <= toS) {
    // Strict comparisons leave out points that coincide with the two ends, which are added
    // separately. For points at 0, 10 and 25 m, going from 20 to 5 gives 20, 10, 5.
    for (size_t i = 0; i < pts.size(); ++i)
      if (s[i] > fromS && s[i] < toS) out.push_back(pts[i]);
  } else {
    for (size_t i = pts.size(); i-- > 0;)
      if (s[i] < fromS && s[i] > toS) out.push_back(pts[i]);
  }
  out.push_back(at(toS));
  return out;
}

// Lists the ways from p onto graph nodes, each with its cost and a leg running from p to the node.
// Inside a yard the gate is the sole way and `road` is left untouched; elsewhere both ends of the
// nearest road are offered. A point 5 m off a 100 m road, 30 m along it, gets costs 35 and 75.
std::vector<RoutePlanner::Access> RoutePlanner::accesses(Vec3 p, OnRoad* road) const {
  std::vector<Access> out;
  if (int y = yardAt(p); y >= 0) {
    int gate = graph_.yards[size_t(y)].gate;
    Vec3 at = graph_.nodes[size_t(gate)];
    out.push_back({gate, flatDistance(p, at), {p, at}});
    return out;
  }
  OnRoad r = nearestRoad(p);
  if (road) *road = r;
  if (r.edge < 0) return out;
  const RoadGraph::Edge& e = graph_.edges[size_t(r.edge)];
  float length = edgeS_[size_t(r.edge)].back();
  auto leg = [&](float toS) {
    std::vector<Vec3> points{p};
    append(points, along(r.edge, r.s, toS));
    return points;
  };
  out.push_back({e.from, r.off + r.s, leg(0)});
  out.push_back({e.to, r.off + length - r.s, leg(length)});
  return out;
}

PlannedRoute RoutePlanner::plan(Vec3 from, Vec3 to) const {
  OnRoad startRoad, goalRoad;
  std::vector<Access> starts = accesses(from, &startRoad), goals = accesses(to, &goalRoad);
  float bestCost = std::numeric_limits<float>::max();
  std::vector<Vec3> best;
  // Straight across one yard, or along one road without a node between.
  int yard = yardAt(from);
  if (yard >= 0 && yard == yardAt(to)) return PlannedRoute({from, to});
  if (yard < 0 && yardAt(to) < 0 && startRoad.edge >= 0 && startRoad.edge == goalRoad.edge) {
    // This direct drive sets the cost to beat; a way round through the nodes replaces it only if
    // strictly shorter.
    bestCost = startRoad.off + std::fabs(startRoad.s - goalRoad.s) + goalRoad.off;
    best = {from};
    append(best, along(startRoad.edge, startRoad.s, goalRoad.s));
    append(best, {to});
  }

  const size_t n = graph_.nodes.size();
  const float inf = std::numeric_limits<float>::max();
  std::vector<float> dist(n, inf);
  // For a reached node, either startOf names the start access that leads to it, or cameBy and
  // cameFrom give the edge and node before it.
  std::vector<int> cameBy(n, -1), cameFrom(n, -1), startOf(n, -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  for (size_t i = 0; i < starts.size(); ++i) {
    size_t node = size_t(starts[i].node);
    if (starts[i].cost < dist[node]) {
      dist[node] = starts[i].cost;
      startOf[node] = int(i);
      open.push({starts[i].cost, starts[i].node});
    }
  }
  while (!open.empty()) {
    auto [d, id] = open.top();
    open.pop();
    // An improved node is pushed again rather than updated, so outdated entries are dropped here.
    if (d > dist[size_t(id)]) continue;
    for (size_t e = 0; e < graph_.edges.size(); ++e) {
      const RoadGraph::Edge& edge = graph_.edges[e];
      if (edge.from != id && edge.to != id) continue;
      int other = edge.from == id ? edge.to : edge.from;
      float nd = d + edgeS_[e].back();
      if (nd < dist[size_t(other)]) {
        dist[size_t(other)] = nd;
        cameBy[size_t(other)] = int(e);
        cameFrom[size_t(other)] = id;
        // Clears the access of a node now reached more cheaply by an edge; otherwise the walk back
        // would stop here and use the dearer leg.
        startOf[size_t(other)] = -1;
        open.push({nd, other});
      }
    }
  }
  const Access* goal = nullptr;
  for (const Access& g : goals)
    if (dist[size_t(g.node)] < inf && dist[size_t(g.node)] + g.cost < bestCost) {
      bestCost = dist[size_t(g.node)] + g.cost;
      goal = &g;
    }
  // No goal means that the direct drive won or that no node path exists; without a direct drive
  // the route is empty.
  if (!goal) return best.empty() ? PlannedRoute() : PlannedRoute(best);

  // Back from the goal's node to the start's access, then forwards.
  std::vector<std::vector<Vec3>> pieces;
  int id = goal->node;
  while (startOf[size_t(id)] < 0) {
    int e = cameBy[size_t(id)];
    const RoadGraph::Edge& edge = graph_.edges[size_t(e)];
    float length = edgeS_[size_t(e)].back();
    // The walk enters each edge at the node the drive leaves it by, so the edge is laid out to end
    // at id.
    pieces.push_back(edge.to == id ? along(e, 0, length) : along(e, length, 0));
    id = cameFrom[size_t(id)];
  }
  std::vector<Vec3> points = starts[size_t(startOf[size_t(id)])].leg;
  // Pieces were gathered from goal to start, hence the reverse order.
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) append(points, *it);
  std::vector<Vec3> last = goal->leg;
  // Goal legs run from the destination to the node, so this one is turned round to finish at the
  // destination.
  std::reverse(last.begin(), last.end());
  append(points, last);
  return PlannedRoute(points);
}

}  // namespace ov
