#include "content/assets/minimap_routes.h"

#include <cmath>

#include "content/kit/kit.h"
#include "content/kit/layers.h"
#include "content/kit/ui_style.h"
#include "content/tables/tables.h"
#include "platform/engine.h"
#include "world/SetLayer.h"
#include "world/ToggleMiniMap.h"

namespace ov::content {

namespace {

// Evenly spaced pieces along the route, each turned along the road.
SceneObject& buildRoute(Engine& e, const std::string& from, const std::string& to) {
  const std::vector<Vec3> path = worldTable().route(from, to);
  auto& root = e.createObject(from + " To " + to);
  auto& line = child(e, &root.transform(), "Route");
  line.setActive(false);  // the run shows it once the trailer is coupled
  const Material ahead{"MiniMapBase", {0.1f, 0.6f, 1.0f, 1}, {0.05f, 0.3f, 0.5f, 1}, true};
  const Material passed{"MinimapDestination", {0.55f, 0.55f, 0.55f, 1}, Color::black(), true};
  float start = 0;  // distance along the route where segment i begins
  float next = kRoutePieceLength / 2;  // the next piece's centre
  int index = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    Vec3 a = path[i - 1], b = path[i];
    float len = (b - a).length();
    if (len < 1e-3f) continue;
    Vec3 dir = (b - a) / len;
    float yaw = std::atan2(dir.x, dir.z) * kRadToDeg;
    for (; next <= start + len; next += kRoutePieceLength) {
      Vec3 p = a + dir * (next - start) + Vec3{0, 1.5f, 0};
      auto& piece = part(e, &line.transform(), "RoutePiece (" + std::to_string(index++) + ")", MeshKind::Box, p,
                         {5, 0.4f, kRoutePieceLength}, ahead.color, Color::black(), {0, yaw, 0});
      piece.setLayer(layers::kMiniMap);
      solid(piece, {}, {1, 10, 1}, true);  // tall: the probe passes it on slopes too
      piece.add<SetLayer>();
      piece.addWith<ToggleMiniMap>([&](ToggleMiniMap& t) {
        t.MiniMapBase = ahead;
        t.MinimapDestination = passed;
      });
    }
    start += len;
  }
  return root;
}

}  // namespace

std::string miniMapRoutePath(const std::string& from, const std::string& to) { return "MiniMap/" + from + "/To" + to; }

void registerMiniMapRoutes(Engine& engine) {
  const WorldTable& w = worldTable();
  // Every pair, a location with itself too: the home can hand over a job
  // that ends where it starts, and its route simply has no piece.
  for (const LocationEntry& a : w.locations)
    for (const LocationEntry& b : w.locations)
      engine.registerResource(miniMapRoutePath(a.name, b.name),
                              [from = a.name, to = b.name](Engine& e) -> SceneObject& { return buildRoute(e, from, to); });
}

std::vector<Ref<SceneObject>> buildMiniMapBigLocations(Engine& engine, SceneObject& bigMap) {
  const WorldTable& w = worldTable();
  const TerrainGrid& g = *w.terrain;
  const float sizeX = (g.columns - 1) * g.cell, sizeZ = (g.rows - 1) * g.cell;
  std::vector<Ref<SceneObject>> markers;
  for (const LocationEntry& l : w.locations) {
    // North (+z) is up on the map, east (+x) to the right.
    Vec2 anchor{(l.center.x - g.minX) / sizeX, (l.center.z - g.minZ) / sizeZ};
    SceneObject& marker = createElement(engine, l.name, bigMap, anchor, {0, 0}, {150, 56});
    addImage(marker, Color(0.1f, 0.1f, 0.12f, 0.85f));
    ui::label(engine, marker, "Text", l.name, 24);  // the child "Text"
    marker.setActive(false);
    markers.emplace_back(marker);
  }
  return markers;
}

}  // namespace ov::content
