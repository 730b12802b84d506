/*
 * Lays out the places of a run as scene objects: one group each for starting points, trailer
 * markers, finish zones and cargo zones, with a child per location that carries the location's
 * name. Starting points and finishes are built switched off at several levels, with toggle
 * components holding references to them, while cargo zones, fuel stations and road patches stay
 * on. Three of the groups are handed back to the caller.
 */
#include "content/playmode_markers.h"

#include "platform/physics.h"
#include "platform/render.h"
#include "world/ToggleFinishPoint.h"
#include "world/ToggleStartingPoint.h"

namespace ov::content {

namespace {

Quat yaw(float degrees) { return Quat::euler(0, degrees, 0); }

// The position is set in world space but the yaw relative to the parent, so the yaw is a world
// heading only under an unrotated parent.
SceneObject& place(Engine& e, Transform& parent, const std::string& name, Pose pose) {
  SceneObject& o = e.createObject(name, &parent);
  o.transform().setPosition(pose.position);
  o.transform().setLocalRotation(yaw(pose.yawDegrees));
  return o;
}

// `size.y` is not used. A unit box 0.04 thick and centred 0.03 up spans 0.01 to 0.05, which keeps
// it just clear of the ground.
SceneObject& pad(Engine& e, Transform& parent, Vec3 size, Color color) {
  SceneObject& o = e.createObject("Pad", &parent);
  o.transform().setLocalPosition({0, 0.03f, 0});
  o.transform().setLocalScale({size.x, 0.04f, size.z});
  o.addWith<MeshRenderer>([&](MeshRenderer& m) {
    m.mesh = MeshKind::Box;
    m.material().color = color;
    m.material().unlit = true;
  });
  return o;
}

}  // namespace

SceneObject& triggerZone(Engine& e, Transform& parent, const std::string& name, const std::string& tag, Pose pose,
                         Vec3 size, Color color) {
  SceneObject& zone = place(e, parent, name, pose);
  zone.setTag(tag);
  zone.addWith<BoxCollider>([&](BoxCollider& b) {
    b.isTrigger = true;
    // At least 4 high, and raised by half its height to stand on the zone's origin: a `size.y` of
    // 2 gives a box from 0 to 4.
    b.size = {size.x, std::max(size.y, 4.0f), size.z};
    b.center = {0, std::max(size.y, 4.0f) * 0.5f, 0};
  });
  pad(e, zone.transform(), size, color);
  return zone;
}

RunMarkers buildRunMarkers(Engine& e, SceneObject& parent, const WorldSpec& world) {
  RunMarkers out;
  Transform& root = parent.transform();
  SceneObject& starts = e.createObject("StartingPoint", &root);
  SceneObject& trailers = e.createObject("CargoTrailerPositions", &root);
  SceneObject& finishes = e.createObject("FinishPoints", &root);
  SceneObject& cargoZones = e.createObject("SelectCargoZones", &root);
  for (const LocationSpec& l : world.locations) {
    SceneObject& group = e.createObject(l.name, &starts.transform());
    std::vector<Ref<SceneObject>> points;
    int n = 0;
    for (const Pose& p : l.startingPoints) {
      SceneObject& point = place(e, group.transform(), "Point (" + std::to_string(++n) + ")", p);
      SceneObject& marker = pad(e, point.transform(), {4, 0, 9}, Color(0.2f, 0.6f, 1, 1));
      marker.setName("StartMarker");
      // The point and its group are both switched off, so both must be on before the marker shows.
      point.setActive(false);
      points.emplace_back(point);
    }
    group.addWith<ToggleStartingPoint>([&](ToggleStartingPoint& t) { t.MyStartingPoints = points; });
    group.setActive(false);

    place(e, trailers.transform(), l.name, l.trailerMarker);

    SceneObject& destination = e.createObject(l.name, &finishes.transform());
    SceneObject& zone = triggerZone(e, destination.transform(), "FinishZone", "FinishPoint", l.finishZone, l.finishZoneSize,
                                    Color(0.15f, 0.85f, 0.3f, 1));
    // Zone, destination and the whole FinishPoints group are switched off separately; the zone
    // works only once all three are on.
    zone.setActive(false);
    destination.addWith<ToggleFinishPoint>([&](ToggleFinishPoint& t) { t.MyFinishPoints = {Ref<SceneObject>(zone)}; });
    destination.setActive(false);

    triggerZone(e, cargoZones.transform(), l.name, "SelectCargo", l.cargoZone, l.cargoZoneSize, Color(1, 0.75f, 0.1f, 1));
  }
  finishes.setActive(false);
  SceneObject& stations = e.createObject("FuelStations", &root);
  int n = 0;
  for (const Pose& p : world.fuelStations)
    triggerZone(e, stations.transform(), "Fuel Station " + std::to_string(++n), "RefillPetrol", p, {10, 4, 10},
                Color(0.9f, 0.2f, 0.2f, 1));
  for (const RoadFeature& f : world.features) {
    // Other kinds of feature get no zone. The patches are put under FuelStations beside the pumps.
    if (f.kind != "mud" && f.kind != "water") continue;
    triggerZone(e, stations.transform(), f.name, f.kind == "mud" ? "MudPatch" : "water", f.pose, {9, 2, f.size},
                f.kind == "mud" ? Color(0.35f, 0.25f, 0.15f, 1) : Color(0.2f, 0.4f, 0.8f, 1));
  }
  out.StartingPoint = starts;
  out.CargoTrailerPositions = trailers;
  out.FinishPoints = finishes;
  return out;
}

}  // namespace ov::content
