#pragma once
// The world's ground: hills from the table, flat depot yards and roads laid
// into the slopes, worked out once when the world table is read.
#include <functional>
#include <string>
#include <vector>

#include "content/tables/tables.h"

namespace ov::content {

struct Hill {
  Vec2 at;
  float radius = 100, height = 10;
};

struct TerrainShape {
  float minX = 0, minZ = 0, sizeX = 1000, sizeZ = 1000, cell = 10;
  float base = 10, ripple = 0, seaLevel = 0;
  float coastX = -1e9f;  // west of it the land falls into the sea
  std::vector<Hill> hills;
};

// The tightest curve a truck with a trailer takes at 40 km/h on our roads.
inline constexpr float kMinCurveRadius = 40;

// Samples each road's curve through its control points (`controls[i]` for
// road i, ends included), fits the roads' heights to the hills, lays roads and
// yards into the grid and fills `world.terrain` and every road's points.
// `fail(road, fault)` reports a road that cannot be built (it must throw).
void buildTerrainAndRoads(WorldTable& world, const TerrainShape& shape, const std::vector<std::vector<Vec2>>& controls,
                          const std::function<void(size_t, const std::string&)>& fail);

}  // namespace ov::content
