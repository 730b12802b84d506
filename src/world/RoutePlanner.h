#pragma once
// Plans the way by road between two points of the world: the shortest path
// over the road graph, joined from a depot yard through its gate and from
// open ground or a road at the road's nearest point. A plain class, so the
// route guidance can be tested without a scene.
#include <vector>

#include "platform/math.h"

namespace ov {

struct RoadGraph {
  struct Edge {
    int from = 0, to = 0;      // node indices
    std::vector<Vec3> points;  // polyline incl. both ends
  };
  // A paved depot yard, left and entered through its gate.
  struct Yard {
    Vec3 center;
    float yawDegrees = 0;
    Vec2 size;     // x, z in the yard's own frame
    int gate = 0;  // node index of the gate
  };
  std::vector<Vec3> nodes;
  std::vector<Edge> edges;
  std::vector<Yard> yards;
};

// A planned way: a polyline from the start to the goal, measured on the ground plane.
class PlannedRoute {
 public:
  struct Projection {
    float s = 0;       // metres along the route of the nearest point
    float off = 0;     // metres from that point
  };
  PlannedRoute() = default;
  explicit PlannedRoute(std::vector<Vec3> points);

  bool empty() const { return points_.size() < 2; }
  float length() const { return s_.empty() ? 0 : s_.back(); }
  const std::vector<Vec3>& points() const { return points_; }
  Vec3 pointAt(float s) const;
  Vec3 directionAt(float s) const;  // unit, on the ground plane
  // The nearest point searched between `from` and `to` metres along.
  Projection project(Vec3 p, float from, float to) const;
  Projection project(Vec3 p) const { return project(p, 0, length()); }

 private:
  size_t segmentAt(float s) const;
  std::vector<Vec3> points_;
  std::vector<float> s_;
};

class RoutePlanner {
 public:
  RoutePlanner() = default;
  explicit RoutePlanner(RoadGraph graph);

  // The shortest way by road from `from` to `to`; straight across when both
  // lie in one yard; empty when the graph joins them nowhere.
  PlannedRoute plan(Vec3 from, Vec3 to) const;
  // The yard a point lies in, or -1.
  int yardAt(Vec3 p) const;
  const RoadGraph& graph() const { return graph_; }

 private:
  // One way onto the graph: reach `node` at `cost` metres along `leg`
  // (from the point to the node).
  struct Access {
    int node = 0;
    float cost = 0;
    std::vector<Vec3> leg;
  };
  struct OnRoad {
    int edge = -1;
    float s = 0, off = 0;
    Vec3 point;
  };
  std::vector<Access> accesses(Vec3 p, OnRoad* road) const;
  OnRoad nearestRoad(Vec3 p) const;
  std::vector<Vec3> along(int edge, float fromS, float toS) const;

  RoadGraph graph_;
  std::vector<std::vector<float>> edgeS_;  // arc length at each point of each edge
};

}  // namespace ov
