#pragma once
// Roads, depots and fuel stations drawn on an interface map, and routes over
// them. A MapFrame turns world places (x east, z north) into fractions of a
// map box (0..1, y up); the home's location maps and the run's big map share
// the frame over the world's locations, so the same place sits at the same
// spot of both.
#include <string>
#include <vector>

#include "platform/math.h"

namespace ov {
class Engine;
class SceneObject;
class Image;
}  // namespace ov

namespace ov::content {

struct WorldTable;

struct MapFrame {
  float minX = 0, minZ = 0, spanX = 1, spanZ = 1;
  Vec2 fraction(Vec3 world) const { return {(world.x - minX) / spanX, (world.z - minZ) / spanZ}; }
  // The spot in a box of `size` centred on `center` (canvas units).
  Vec2 inBox(Vec3 world, Vec2 center, Vec2 size) const {
    const Vec2 f = fraction(world);
    return {center.x + (f.x - 0.5f) * size.x, center.y + (f.y - 0.5f) * size.y};
  }
};

// The frame over the locations' centres: the westmost depot at 0, the
// eastmost at 1, the southmost at 0 and the northmost at 1.
MapFrame locationsFrame(const WorldTable& world);

struct RoadMapLook {
  float roadWidth = 6;  // canvas units
  float depotSize = 22;
  float fuelSize = 18;
  bool depots = true;
  Color depotColor{0.16f, 0.18f, 0.22f, 1};  // dark on a light map; a dark map wants a light one
};

inline constexpr Color kMapFuelColor{0.95f, 0.35f, 0.2f, 1};

// Under `map`, a box "Roads" centred on `center` of `size`: every road as a
// line, each depot a square ("Depot <name>"), each fuel station a small
// round mark ("Fuel <name>"). Returns the box (its children draw in order).
SceneObject& addRoadMap(Engine& engine, SceneObject& map, const WorldTable& world, const MapFrame& frame,
                        Vec2 center, Vec2 size, const RoadMapLook& look);

// An empty line in the box `box` (the route, drawn over the roads), hidden.
Image& addRouteLine(Engine& engine, SceneObject& box, const std::string& name, float width, Color color);
// A world path as one stroke in the frame's fractions.
std::vector<Vec2> strokeOf(const std::vector<Vec3>& path, const MapFrame& frame);
// The length of a path in metres along the ground.
float pathLength(const std::vector<Vec3>& path);
// "1.8 KM" (one decimal), or "850 M" under a kilometre.
std::string distanceText(float metres);

}  // namespace ov::content
