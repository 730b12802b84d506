/*
 * Builds the start points, trailer places and finish bays of the locations in the world table and
 * returns their three parent groups. One pass over the table gives each location a child of the
 * same name in every group, so a name found in one group leads to its counterparts in the others.
 * Start and finish objects begin switched off at several levels, and an object shows only when all
 * its parents are active too. The toggle components hold references to the points they are to
 * switch.
 */
#include "content/assets/world_markers.h"

#include "content/kit/kit.h"
#include "content/tables/tables.h"
#include "platform/engine.h"
#include "world/ToggleFinishPoint.h"
#include "world/ToggleStartingPoint.h"

namespace ov::content {

namespace {

Vec3 euler(const Pose& p) { return {0, p.yawDegrees, 0}; }

// A glowing ring on the ground: the start marker, the finish zone's outline.
SceneObject& ring(Engine& e, Transform* parent, const std::string& name, Vec3 size, Color color) {
  // The disc is 0.05 m thick and centred at 0.06, so it floats just clear of flat ground and does
  // not flicker against it.
  auto& o = part(e, parent, name, MeshKind::Cylinder, {0, 0.06f, 0}, size, color, Color(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f));
  o.get<MeshRenderer>()->material().unlit = true;
  o.get<MeshRenderer>()->castShadows = false;
  return o;
}

void startingPoints(Engine& e, Transform& all, const LocationEntry& l) {
  auto& group = child(e, &all, l.name);
  group.setActive(false);  // the run's start-up activates its start location
  auto& toggle = group.add<ToggleStartingPoint>();
  int i = 0;
  for (const Pose& p : l.startingPoints) {
    auto& point = child(e, &group.transform(), "Start (" + std::to_string(i++) + ")", p.position, euler(p));
    // The point and the marker inside it are both off, so switching on the location's group shows
    // neither. The list keeps the table's order: entry 0 is "Start (0)".
    point.setActive(false);
    ring(e, &point.transform(), "StartMarker", {7, 0.05f, 7}, Color(0.2f, 0.9f, 0.3f)).setActive(false);
    toggle.MyStartingPoints.emplace_back(point);
  }
  auto& zone = triggerZone(e, &group.transform(), "SelectCargo", l.cargoZone.position, l.cargoZone.yawDegrees,
                           l.cargoZoneSize, "SelectCargo");
  ring(e, &zone.transform(), "CargoMarker", {l.cargoZoneSize.x, 0.05f, l.cargoZoneSize.z}, Color(0.2f, 0.55f, 1.0f));
}

void finishPoint(Engine& e, Transform& all, const LocationEntry& l) {
  auto& destination = child(e, &all, l.name);
  destination.setActive(false);  // the run opens it once the trailer is coupled
  auto& zone = triggerZone(e, &destination.transform(), "Finish", l.finishZone.position, l.finishZone.yawDegrees,
                           l.finishZoneSize, "FinishPoint");
  zone.setActive(false);
  const Vec3 s = l.finishZoneSize;
  // Six rows by three columns fill the zone exactly. For a bay 12 by 24 m the tiles are 4 m
  // square, with centres at x = -4, 0, 4 and z = -10 to 10, and the parity of row plus column
  // alternates the colours.
  for (int row = 0; row < 6; ++row)  // a chequered bay
    for (int col = 0; col < 3; ++col)
      part(e, &zone.transform(), "Tile", MeshKind::Box,
           {-s.x / 3 + col * s.x / 3, 0.05f, -s.z * 5 / 12 + row * s.z / 6}, {s.x / 3, 0.04f, s.z / 6},
           (row + col) % 2 ? Color(0.1f, 0.1f, 0.1f) : Color(0.95f, 0.95f, 0.95f));
  for (float x : {-s.x / 2, s.x / 2})
    part(e, &zone.transform(), "Post", MeshKind::Cylinder, {x, 2.5f, s.z / 2}, {0.3f, 5, 0.3f}, Color(0.95f, 0.8f, 0.1f));
  part(e, &zone.transform(), "Banner", MeshKind::Box, {0, 5, s.z / 2}, {s.x, 0.9f, 0.12f}, Color(0.95f, 0.8f, 0.1f),
       Color(0.3f, 0.25f, 0.03f));
  // The list holds the one zone, which was switched off above.
  destination.addWith<ToggleFinishPoint>([&](ToggleFinishPoint& t) { t.MyFinishPoints = {Ref<SceneObject>(zone)}; });
}

}  // namespace

WorldMarkers buildWorldMarkers(Engine& engine, SceneObject& parent) {
  const WorldTable& w = worldTable();
  WorldMarkers m;
  auto& starts = child(engine, &parent.transform(), "StartingPoint");
  auto& trailers = child(engine, &parent.transform(), "CargoTrailerPositions");
  auto& finishes = child(engine, &parent.transform(), "FinishPoints");
  finishes.setActive(false);
  for (const LocationEntry& l : w.locations) {
    startingPoints(engine, starts.transform(), l);
    // The trailer place has nothing to draw; it is an empty object that carries a position and a
    // heading.
    child(engine, &trailers.transform(), l.name, l.trailerMarker.position, euler(l.trailerMarker));
    finishPoint(engine, finishes.transform(), l);
  }
  m.StartingPoint = starts;
  m.CargoTrailerPositions = trailers;
  m.FinishPoints = finishes;
  return m;
}

}  // namespace ov::content
