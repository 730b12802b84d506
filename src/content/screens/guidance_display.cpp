#include "content/screens/guidance_display.h"

#include <algorithm>
#include <map>

#include "content/kit/kit.h"
#include "content/kit/layers.h"
#include "content/kit/ui_style.h"
#include "content/tables/tables.h"
#include "run/RouteGuidance.h"

namespace ov::content {

namespace {

constexpr int kMiniMapPieces = 30;       // 360 m of road ahead: more than the minimap shows
constexpr float kMiniMapPieceLength = 12;
constexpr float kColumnHeight = 70;      // m: seen over the hills from far off
constexpr float kColumnFoot = 7;         // m above the goal: clears the truck and the finish banner

SceneObject& glowing(SceneObject& o) {
  auto* m = o.get<MeshRenderer>();
  m->material().unlit = true;
  m->material().throughFog = true;
  m->castShadows = false;
  return o;
}

// A column of light standing over the goal and a diamond sign under it.
SceneObject& buildBeacon(Engine& e) {
  SceneObject& beacon = e.createObject("GuidanceBeacon");
  const Color amber = ui::palette::accent;
  glowing(part(e, &beacon.transform(), "Column", MeshKind::Cylinder, {0, kColumnFoot + kColumnHeight / 2, 0},
               {4, kColumnHeight, 4}, amber, amber));
  SceneObject& arrow = child(e, &beacon.transform(), "Arrow", {0, 5, 0});
  glowing(part(e, &arrow.transform(), "Sign", MeshKind::Box, {}, {3, 3, 0.6f}, amber, amber, {0, 0, 45}));
  beacon.setActive(false);
  return beacon;
}

std::vector<Ref<SceneObject>> buildMiniMapPieces(Engine& e) {
  SceneObject& holder = e.createObject("GuidanceRoute");
  std::vector<Ref<SceneObject>> pieces;
  const Color amber = ui::palette::accent;
  for (int i = 0; i < kMiniMapPieces; ++i) {
    SceneObject& piece = glowing(part(e, &holder.transform(), "Piece (" + std::to_string(i) + ")", MeshKind::Box, {},
                                      {4, 0.3f, kMiniMapPieceLength}, amber, amber));
    piece.setLayer(layers::kMiniMap);
    piece.setActive(false);
    pieces.emplace_back(piece);
  }
  return pieces;
}

}  // namespace

RoadGraph roadGraphOf(const WorldTable& world) {
  RoadGraph g;
  std::map<int, int> index;  // node id -> index
  for (const RoadNode& n : world.nodes) {
    index[n.id] = int(g.nodes.size());
    g.nodes.push_back(n.position);
  }
  for (const RoadEdge& r : world.roads) g.edges.push_back({index.at(r.from), index.at(r.to), r.points});
  for (const RoadNode& n : world.nodes) {
    const LocationEntry* l = n.location.empty() ? nullptr : world.location(n.location);
    if (l) g.yards.push_back({l->center, l->yawDegrees, {l->yardSize.x, l->yardSize.z}, index.at(n.id)});
  }
  return g;
}

RouteGuidance& buildRouteGuidance(Engine& e, SceneObject& playPanel, SceneObject& markers, const WorldTable& world) {
  // Over the speedometer, where a driver's eyes go: clear of the corners'
  // controls and the tilt hint at every width.
  SceneObject& plate = ui::plate(e, playPanel, "GuidancePlate", {0.5f, 0}, {0, 445}, {440, 72});
  Text& text = ui::label(e, plate, "GuidanceText", "", ui::type::button, ui::palette::ink, TextAnchor::MiddleCenter, true);
  plate.setActive(false);
  // Under the display's pop-ups (weather, fuel): drawn before the first of them.
  if (SceneObject* popUp = playPanel.findChild("WeatherPopUp"))
    plate.transform().setSiblingIndex(popUp->transform().siblingIndex());

  SceneObject& holder = e.createObject("RouteGuidance");
  return holder.addWith<RouteGuidance>([&](RouteGuidance& g) {
    g.planner = RoutePlanner(roadGraphOf(world));
    g.GuidanceText = text;
    g.GuidancePanel = plate;
    g.Beacon = buildBeacon(e);
    g.MiniMapRoute = buildMiniMapPieces(e);
    g.RoutePieceLength = kMiniMapPieceLength;
    g.Markers = markers;
  });
}

}  // namespace ov::content
