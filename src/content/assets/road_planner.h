#pragma once
// Shortest way by road between any two points of the world: each end is
// taken to the nearest point of a road, and the road graph of world.json
// (nodes and roads) is searched between them. A plain class over the same
// road data the minimap's job routes use, for the big map's route to the
// next goal of a run.
#include <vector>

#include "platform/math.h"

namespace ov::content {

struct WorldTable;

class RoadPlanner {
 public:
  explicit RoadPlanner(const WorldTable& world);

  // The path from `from` to `to`: the two points themselves at its ends, the
  // roads between. Empty when the world has no road or no road joins them.
  std::vector<Vec3> plan(Vec3 from, Vec3 to) const;

  // Where a point meets the roads: which road, how far along it (metres).
  struct OnRoad {
    int road = -1;
    float along = 0;
    Vec3 point;
  };
  OnRoad nearest(Vec3 p) const;

 private:
  struct Road {
    int from = 0, to = 0;  // node indices
    std::vector<Vec3> points;
    std::vector<float> at;  // distance along the road at each point
    float length() const { return at.empty() ? 0 : at.back(); }
  };
  std::vector<Vec3> nodes_;
  std::vector<Road> roads_;

  // The part of a road between two distances along it, in the order given.
  std::vector<Vec3> piece(const Road& r, float a, float b) const;
};

}  // namespace ov::content
