/*
 * Lays out, for each location of a world table, the objects a run switches between, grouped under
 * four named children of one parent. Start points, finish zones and their groups are created
 * hidden, while trailer markers and cargo zones are left active. Zones pair a trigger volume with
 * a thin coloured pad showing its footprint. References to three of the groups go back to the
 * caller.
 */
#include "content/assets/playmode_markers.h"

#include "content/kit/kit.h"
#include "world/ToggleFinishPoint.h"
#include "world/ToggleStartingPoint.h"

namespace ov::content {

namespace {

// A flat pad on the ground that shows where a zone or point is.
void pad(Engine& e, Transform& parent, Vec3 size, Color color) {
  // At 0.03 up and 0.04 thick, the pad sits just over its parent's origin; size.y is ignored.
  SceneObject& o = part(e, &parent, "Pad", MeshKind::Box, {0, 0.03f, 0}, {size.x, 0.04f, size.z}, color, color);
  o.get<MeshRenderer>()->castShadows = false;
}

SceneObject& zone(Engine& e, Transform& parent, const std::string& name, const std::string& tag, Pose pose, Vec3 size,
                  Color color) {
  // The trigger is at least 4 high, so a table size with y = 0 still makes a volume; the pad keeps
  // the plain x and z.
  SceneObject& z = triggerZone(e, &parent, name, pose.position, pose.yawDegrees, {size.x, std::max(size.y, 4.0f), size.z}, tag);
  pad(e, z.transform(), size, color);
  return z;
}

}  // namespace

RunMarkers buildRunMarkers(Engine& e, SceneObject& parent, const WorldTable& world) {
  Transform* root = &parent.transform();
  SceneObject& starts = child(e, root, "StartingPoint");
  SceneObject& trailers = child(e, root, "CargoTrailerPositions");
  SceneObject& finishes = child(e, root, "FinishPoints");
  SceneObject& cargoZones = child(e, root, "SelectCargoZones");
  for (const LocationEntry& l : world.locations) {
    SceneObject& group = child(e, &starts.transform(), l.name);
    std::vector<Ref<SceneObject>> points;
    for (const Pose& p : l.startingPoints) {
      // Numbering starts at 1, since the list is still empty when the first point is named.
      SceneObject& point = child(e, &group.transform(), "Point (" + std::to_string(points.size() + 1) + ")", p.position,
                                 {0, p.yawDegrees, 0});
      pad(e, point.transform(), {4, 0, 9}, Color(0.2f, 0.6f, 1, 1));  // the start marker, its first child
      point.setActive(false);
      points.emplace_back(point);
    }
    // Set after the loop, when the list holds all of this location's points.
    group.addWith<ToggleStartingPoint>([&](ToggleStartingPoint& t) { t.MyStartingPoints = points; });
    group.setActive(false);

    child(e, &trailers.transform(), l.name, l.trailerMarker.position, {0, l.trailerMarker.yawDegrees, 0});

    SceneObject& destination = child(e, &finishes.transform(), l.name);
    SceneObject& finish = zone(e, destination.transform(), "FinishZone", "FinishPoint", l.finishZone, l.finishZoneSize,
                               Color(0.15f, 0.85f, 0.3f, 1));
    finish.setActive(false);
    destination.addWith<ToggleFinishPoint>([&](ToggleFinishPoint& t) { t.MyFinishPoints = {Ref<SceneObject>(finish)}; });
    destination.setActive(false);

    zone(e, cargoZones.transform(), l.name, "SelectCargo", l.cargoZone, l.cargoZoneSize, Color(1, 0.75f, 0.1f, 1));
  }
  // A finish zone is now hidden at three levels: itself, its location's group and this root. All
  // three must be active before it shows.
  finishes.setActive(false);
  return {starts, trailers, finishes};
}

}  // namespace ov::content
