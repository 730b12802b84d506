/*
 * Turns world positions into fractions of a map box and draws them there as interface images:
 * roads as strokes, fuel stations and depots as rounded marks. locationsFrame measures the bounds,
 * and the frame it returns is passed on to addRoadMap and strokeOf. A route lines up with the
 * roads beneath it when its strokes were made with the same frame and its line lies in the same
 * box.
 */
#include "content/screens/road_map.h"

#include <algorithm>
#include <cstdio>

#include "content/tables/tables.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::content {

namespace {

constexpr Color kRoad{0.93f, 0.88f, 0.72f, 1};

// A mark in the box at a fraction of it.
SceneObject& mark(Engine& e, SceneObject& box, const std::string& name, Vec2 fraction, float size, Color color,
                  float radius) {
  SceneObject& o = createElement(e, name, box, fraction, {0, 0}, {size, size});
  Image& img = addImage(o, color, SpriteKind::Rounded);
  img.cornerRadius = radius;
  img.raycastTarget = false;
  return o;
}

}  // namespace

MapFrame locationsFrame(const WorldTable& world) {
  // The inverted start values let the first location set the four bounds. An empty table would
  // leave them inverted, so it gets the default frame instead.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const auto& l : world.locations) {
    minX = std::min(minX, l.center.x), maxX = std::max(maxX, l.center.x);
    minZ = std::min(minZ, l.center.z), maxZ = std::max(maxZ, l.center.z);
  }
  if (world.locations.empty()) return {};
  // The floor of one metre keeps MapFrame::fraction from dividing by zero when there is a single
  // location or they share an x or z.
  return {minX, minZ, std::max(1.0f, maxX - minX), std::max(1.0f, maxZ - minZ)};
}

std::vector<Vec2> strokeOf(const std::vector<Vec3>& path, const MapFrame& frame) {
  std::vector<Vec2> out;
  out.reserve(path.size());
  for (Vec3 p : path) out.push_back(frame.fraction(p));
  return out;
}

float pathLength(const std::vector<Vec3>& path) {
  float sum = 0;
  // Starting at the second point makes an empty or one-point path 0 long. Height is dropped from
  // each step.
  for (size_t i = 1; i < path.size(); ++i) {
    Vec3 d = path[i] - path[i - 1];
    sum += Vec2{d.x, d.z}.length();
  }
  return sum;
}

std::string distanceText(float metres) {
  char buf[32];
  // Rounds to the nearest ten metres: 847 gives 84.7 + 0.5, cut to 85, so "850 M".
  if (metres < 1000) std::snprintf(buf, sizeof buf, "%d M", static_cast<int>(metres / 10 + 0.5f) * 10);
  else std::snprintf(buf, sizeof buf, "%.1f KM", static_cast<double>(metres) / 1000);
  return buf;
}

Image& addRouteLine(Engine& e, SceneObject& box, const std::string& name, float width, Color color) {
  SceneObject& o = createElement(e, name, box);
  o.get<RectTransform>()->stretchToParent();
  Image& line = addImage(o, color, SpriteKind::Lines);
  line.strokeWidth = width;
  line.raycastTarget = false;
  o.setActive(false);
  return line;
}

SceneObject& addRoadMap(Engine& e, SceneObject& map, const WorldTable& world, const MapFrame& frame, Vec2 center,
                        Vec2 size, const RoadMapLook& look) {
  SceneObject& box = createElement(e, "Roads", map, {0.5f, 0.5f}, center, size);
  SceneObject& lines = createElement(e, "Lines", box);
  lines.get<RectTransform>()->stretchToParent();
  Image& roads = addImage(lines, kRoad, SpriteKind::Lines);
  roads.strokeWidth = look.roadWidth;
  roads.raycastTarget = false;
  for (const RoadEdge& r : world.roads) roads.strokes.push_back(strokeOf(r.points, frame));
  for (const RoadFeature& f : world.features)
    if (f.kind == "fuel")
      mark(e, box, "Fuel " + f.name, frame.fraction(f.pose.position), look.fuelSize, kMapFuelColor, look.fuelSize * 0.5f);
  if (look.depots)
    for (const LocationEntry& l : world.locations)
      mark(e, box, "Depot " + l.name, frame.fraction(l.center), look.depotSize, look.depotColor, 4);
  return box;
}

}  // namespace ov::content
