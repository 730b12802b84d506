// Reading and checking the content tables. Every fault names its file, the
// entry (truck, trailer, location, node, road, feature) and what is wrong.
#include "content/tables/tables.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <queue>
#include <set>
#include <stdexcept>

#include "content/assets/world_terrain.h"
#include "content/scenes/scenes.h"
#include "content/tables/home_settings.h"
#include "content/tables/tutorial_table.h"
#include "platform/files.h"
#include "platform/table_reader.h"
#include "platform/work_ahead.h"
#include "services/ServiceSettings.h"
#include "world/JobDetail.h"

namespace ov::content {

using nlohmann::json;

namespace {

using tables::Entry;
using tables::Range;
using tables::Table;

// --- the ranges of every number, one list per table ------------------------------------
// Each holds every shipped value with room and refuses the absurd (a weight
// of 1e39 kg, a reward that overflows the gold).

const tables::Ranges kFleetRanges = {
    {"truck.number", {1, 99}},
    {"truck.TruckWeight", {500, 60000}},        // kg; shipped 5000 to 9000
    {"truck.TruckSpeed", {10, 250}},            // km/h; shipped 90 to 110
    {"truck.TruckTorque", {100, 20000}},        // shipped 2000 to 3900
    {"truck.TruckRpm", {1200, 10000, "must be from 1200 (above the idle speed) to 10000"}},
    {"truck.TruckFuelCapacity", {1, 2000}},     // litres; shipped 60 to 120
    {"truck.TruckUnlockedCashPrice", {0, 10000000}},
    {"truck.Vehicle_Y_Diff", {-5, 5}},          // metres
    {"look.paint", {0, 1}},
    {"look.trim", {0, 1}},
    {"look.accent", {0, 1}},
    {"look.axles", {2, 3, "must be 2 or 3"}},
    {"look.exhaustStacks", {1, 2, "must be 1 or 2"}},
    {"look.length", {6, 9, "must be from 6 to 9 metres"}},
    {"look.cabHeight", {0.5, 5}},
    // How the trucks drive: the base "handling" and each truck's own.
    {"handling.gearRatios", {0.3, 20}},
    {"handling.reverseRatio", {0.3, 20}},
    {"handling.designTopSpeed", {10, 250}},  // km/h; also at least the truck's TruckSpeed
    {"handling.driveEfficiency", {0.05, 1}},
    {"handling.shiftUpBelowLimit", {50, 1000}},  // rpm under TruckRpm
    {"handling.shiftDownRpm", {500, 9000}},      // also 200 rpm under the shift up
    {"handling.shiftSeconds", {0, 2}},
    {"handling.brakeTorque", {500, 100000}},  // N·m per wheel
    {"handling.antiRoll", {0, 500000}},
    {"handling.steerAngle", {5, 45}},
    {"handling.highSpeedSteerAngle", {0.5, 45}},  // also at most steerAngle
    {"handling.highSpeedSteerAngleAtSpeed", {10, 200}},
    {"handling.steerRate", {5, 360}},  // degrees per second
    {"handling.engineBraking", {0, 1}},
    // The garage gauges' full scales.
    {"gauges.TruckWeight", {500, 60000}},
    {"gauges.TruckSpeed", {10, 250}},
    {"gauges.TruckTorque", {100, 20000}},
    {"gauges.TruckRpm", {1200, 10000}},
    {"gauges.TruckFuelCapacity", {1, 2000}},
    // Each kind of ground.
    {"surface.grip", {0.05, 2}},
    {"surface.rollingResistance", {0, 0.5}},
    {"surface.speedResistance", {0, 0.05}},
};

// The first half of a key is the kind that the reader passes to item(), the second half the field,
// so a renamed field has to change here too. The kingpin's one range stands for each of its three
// numbers.
const tables::Ranges kTrailerRanges = {
    {"trailer.number", {1, 99}},
    {"trailer.ydiff", {-5, 5}},
    {"trailer.cameraDistance", {1, 100}},
    {"trailer.cameraHeight", {0.1, 50}},
    {"trailer.kingpin", {-20, 20}},  // metres in the trailer's space; shipped (0, 1.25, 4)
    {"trailer.paint", {0, 1}},
};

// World coordinates: the shipped map spans about 5 km by 4 km round the origin.
constexpr double kWorldReach = 20000;
// The starting points, the trailer marker and the two zones share the kind "place", so one set of
// ranges covers them all. Places and gates are offsets from the depot, hence their much smaller
// reach than world positions.
const tables::Ranges kWorldRanges = {
    {"terrain.min", {-kWorldReach, kWorldReach}},
    {"terrain.size", {100, 2 * kWorldReach}},
    {"terrain.cell", {2, 100}},
    {"terrain.base", {-100, 500}},
    {"terrain.ripple", {0, 50}},
    {"terrain.seaLevel", {-100, 500}},
    {"terrain.coastX", {-1e6, 1e6}},
    {"hill.at", {-kWorldReach, kWorldReach}},
    {"hill.radius", {1, 5000}},
    {"hill.height", {-300, 500}},
    {"location.at", {-kWorldReach, kWorldReach}},
    {"location.yaw", {-360, 360}},
    {"depot.yard", {10, 1000}},
    {"depot.gate", {-500, 500}},  // in the depot's own frame
    {"place.at", {-500, 500}},
    {"place.yaw", {-360, 360}},
    {"place.size", {1, 300}},
    {"job.reward", {1, 100000}},  // gold; shipped 800 to 1500
    {"node.id", {0, 1000000}},
    {"node.at", {-kWorldReach, kWorldReach}},
    {"road.from", {0, 1000000}},
    {"road.to", {0, 1000000}},
    {"road.width", {7, 50, "must be from 7 metres (a truck with a trailer) to 50"}},
    {"road.via", {-kWorldReach, kWorldReach}},
    {"feature.road", {0, 10000}},
    {"feature.at", {0, 1, "must be a fraction of the road from 0 to 1"}},
    {"feature.side", {-500, 500}},
    {"feature.size", {1, 1000}},
    {"forest.at", {-kWorldReach, kWorldReach}},
    {"forest.radius", {1, 2000}},
    {"forest.trees", {1, 400, "must be from 1 to 400"}},
};

// The pair is a ground position: the second number is a z and rides in the y of Vec2 until the
// caller builds a Vec3.
Vec2 xz(const Entry& e, const char* key) {
  auto v = e.reals(key, 2);
  return {v[0], v[1]};
}

// The fallback is returned as it is; the ranges concern numbers read from the table.
Color color(const Entry& e, const char* key, Color fallback) {
  if (!e.has(key)) return fallback;
  auto v = e.reals(key, 3);
  return {v[0], v[1], v[2]};
}

// Refuses an absent key, a value that is not a list and an empty list with one message. Callers
// can count on at least one element.
const json& topList(const Entry& root, const char* key) {
  if (!root.has(key) || !root.raw(key).is_array() || root.raw(key).empty())
    throw tables::TableError(root.file() + ": the table has no list '" + key + "'");
  return root.raw(key);
}

// Trailers and jobs both pass through this check, so the two lists of names matched in
// parseLocations come from one vocabulary.
void checkCargoKind(const Entry& e, const std::string& kind) {
  if (!JobDetail::cargoItemNamed(kind)) e.fail("unknown cargo kind '" + kind + "'");
}


// --- the fleet -------------------------------------------------------------------------

TruckLook parseLook(const Entry& e) {
  TruckLook look;
  // The arguments are the key, the kind that selects the "look." ranges, and the name shown in
  // faults.
  Entry l = e.child("look", "look", "look");
  look.cab = l.text("cab");
  if (look.cab != "cabover" && look.cab != "bonnet") l.fail("cab '" + look.cab + "' is neither \"cabover\" nor \"bonnet\"");
  look.paint = color(l, "paint", look.paint);
  look.trim = color(l, "trim", look.trim);
  // The limits on axles, stacks and length stand in kFleetRanges and are not tested again here.
  look.axles = l.integer("axles");
  look.exhaustStacks = l.integer("exhaustStacks");
  look.length = l.positive("length");
  look.cabHeight = l.positive("cabHeight");
  look.roofSpoiler = l.flag("roofSpoiler", false);
  look.chromeBumper = l.flag("chromeBumper", false);
  // Falls back to the trim read just above, so the order of these lines matters: read earlier, it
  // would pick up the type's default trim.
  look.accent = color(l, "accent", look.trim);
  look.visor = l.flag("visor", false);
  look.lightBar = l.flag("lightBar", false);
  return look;
}

// Refuses keys the reader does not know (a misspelt tuning value would
// otherwise be silently ignored); "_comment" and "notes" are for people.
void onlyKeys(const Entry& e, const json& j, std::initializer_list<const char*> known) {
  // The keys come from j while e serves to name the fault, so both must stand for the same object.
  // The first unknown key ends the check.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "_comment" || it.key() == "notes") continue;
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
      e.fail("'" + it.key() + "' is not a field it knows");
  }
}

// The fleet's base handling with the truck's own values laid over it.
TruckHandling parseHandling(const json& base, const Entry& truck, const TruckEntry& t) {
  // Works on a copy, so one truck's values do not leak into the base used for the next.
  json merged = base;
  if (truck.has("handling")) {
    const json& own = truck.raw("handling");
    if (!own.is_object()) truck.fail("'handling' is not a JSON object");
    // update() replaces whole values by key. A truck that gives only steerAngle keeps the rest of
    // the base, but one that gives gearRatios replaces the full list, not single ratios.
    merged.update(own);
  }
  // The entry reads from the local merged object, so it is used inside this function alone and the
  // results are copied out.
  Entry h = truck.item(merged, "handling", "truck " + std::to_string(t.number) + " handling");
  // Checking the merged object covers the base as well as the truck's own keys. An unknown key in
  // the base is therefore reported under the first truck read.
  onlyKeys(h, merged, {"gearRatios", "reverseRatio", "designTopSpeed", "driveEfficiency", "shiftUpBelowLimit",
                       "shiftDownRpm", "shiftSeconds", "brakeTorque", "antiRoll", "steerAngle", "highSpeedSteerAngle",
                       "highSpeedSteerAngleAtSpeed", "steerRate", "engineBraking"});
  TruckHandling out;
  const json& gears = h.list("gearRatios");
  // The count is bounded here because realsIn below is given the list's own size as the expected
  // length and so cannot object to it.
  if (gears.empty() || gears.size() > 16) h.fail("'gearRatios' must hold 1 to 16 ratios");
  out.gearRatios = h.realsIn(gears, "gearRatios", gears.size());
  // Each ratio must be strictly below the one before: 6, 3.5, 2 passes, while 6, 3.5, 3.5 fails.
  for (size_t i = 1; i < out.gearRatios.size(); ++i)
    if (out.gearRatios[i] >= out.gearRatios[i - 1]) h.fail("'gearRatios' must fall from the first gear to the top gear");
  out.reverseRatio = h.real("reverseRatio");
  out.designTopSpeed = h.real("designTopSpeed");
  // Compares with the truck's own figures, so t must already hold TruckSpeed here and TruckRpm for
  // the shift check further down.
  if (out.designTopSpeed < t.TruckSpeed)
    h.fail("'designTopSpeed' is " + tables::shortNumber(out.designTopSpeed) + ", under the truck's TruckSpeed " +
           tables::shortNumber(t.TruckSpeed));
  out.driveEfficiency = h.real("driveEfficiency");
  out.shiftUpBelowLimit = h.real("shiftUpBelowLimit");
  out.shiftDownRpm = h.real("shiftDownRpm");
  // With a TruckRpm of 2500 and shiftUpBelowLimit of 300 the shift up lies at 2200, so
  // shiftDownRpm may be at most 2000. The ranges judge each number alone and cannot see this
  // relation.
  if (out.shiftDownRpm > t.TruckRpm - out.shiftUpBelowLimit - 200)
    h.fail("'shiftDownRpm' must be at least 200 rpm under the shift up (TruckRpm - shiftUpBelowLimit)");
  out.shiftSeconds = h.real("shiftSeconds");
  out.brakeTorque = h.real("brakeTorque");
  out.antiRoll = h.real("antiRoll");
  out.steerAngle = h.real("steerAngle");
  out.highSpeedSteerAngle = h.real("highSpeedSteerAngle");
  // Equal angles are accepted, which leaves the steering limit the same at both settings.
  if (out.highSpeedSteerAngle > out.steerAngle) h.fail("'highSpeedSteerAngle' must be at most 'steerAngle'");
  out.highSpeedSteerAngleAtSpeed = h.real("highSpeedSteerAngleAtSpeed");
  out.steerRate = h.real("steerRate");
  out.engineBraking = h.real("engineBraking");
  return out;
}

// Runs before the trucks are read, since each truck is measured against these scales.
FleetGauges parseGauges(const Entry& root) {
  if (!root.has("gauges")) throw tables::TableError(root.file() + ": the table has no object 'gauges'");
  Entry g = root.child("gauges", "gauges", "gauges");
  onlyKeys(g, root.raw("gauges"), {"TruckWeight", "TruckSpeed", "TruckTorque", "TruckRpm", "TruckFuelCapacity"});
  FleetGauges out;
  out.TruckWeight = g.positive("TruckWeight");
  out.TruckSpeed = g.positive("TruckSpeed");
  out.TruckTorque = g.positive("TruckTorque");
  out.TruckRpm = g.positive("TruckRpm");
  out.TruckFuelCapacity = g.positive("TruckFuelCapacity");
  return out;
}

std::vector<SurfaceEntry> parseSurfaces(const Entry& root) {
  if (!root.has("surfaces") || !root.raw("surfaces").is_object())
    throw tables::TableError(root.file() + ": the table has no object 'surfaces'");
  const json& all = root.raw("surfaces");
  std::vector<SurfaceEntry> out;
  // This list fixes both the surfaces that must be present and the order of the result, whatever
  // order the file uses.
  for (const char* name : {"road", "concrete", "dirt", "grass", "mud", "water"}) {
    if (!all.contains(name)) root.table().fail("surfaces", std::string("'") + name + "' is missing");
    Entry s = root.item(all.at(name), "surface", std::string("surface ") + name);
    onlyKeys(s, all.at(name), {"grip", "rollingResistance", "speedResistance"});
    // Grip and rolling resistance are required; a surface without speedResistance gets 0.
    out.push_back({name, s.real("grip"), s.real("rollingResistance"), s.real("speedResistance", 0)});
  }
  // The first loop found the missing names; this one finds the surplus ones. By now out holds the
  // full set of known names, so it serves as the list to compare with, and "_comment" is the one
  // extra key let through.
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it.key() != "_comment" &&
        std::none_of(out.begin(), out.end(), [&](const SurfaceEntry& e) { return e.name == it.key(); }))
      root.table().fail("surfaces", "'" + it.key() + "' is not a surface the game knows");
  return out;
}

// A value equal to the full scale passes, so the strongest truck may fill its gauge exactly.
void checkGauge(const Entry& e, const char* key, float value, float full) {
  if (value > full)
    e.fail("'" + std::string(key) + "' is " + tables::shortNumber(value) + ", above its garage gauge's " +
           tables::shortNumber(full));
}

}  // namespace

// Given in the truck's own space, where minus z points to the rear: a length of 6 puts the point
// at z -1.5.
Vec3 TruckEntry::fifthWheel() const {
  // Over the rear axles: a quarter of the chassis behind its middle.
  return {0, 1.25f, -look.length * 0.25f};
}

// Parses the full table and keeps the trucks, so the text must also hold valid base handling,
// gauges and surfaces.
std::vector<TruckEntry> parseFleet(const std::string& jsonText, const std::string& file) {
  return parseFleetTable(jsonText, file).trucks;
}

// Reads the parts shared by the fleet first and then the trucks, which are checked against them.
// The first fault throws, so no partly filled table gets out.
FleetTable parseFleetTable(const std::string& jsonText, const std::string& file) {
  Table table(jsonText, file, kFleetRanges);
  FleetTable out;
  // Another name for out.trucks, so each truck added below is already in the result.
  std::vector<TruckEntry>& fleet = out.trucks;
  const Entry root = table.root("fleet");
  // The base must be there even if each truck brings its own handling, because parseHandling
  // starts from it.
  if (!root.has("handling") || !root.raw("handling").is_object())
    throw tables::TableError(file + ": the table has no object 'handling' (the fleet's base handling)");
  const json& baseHandling = root.raw("handling");
  out.gauges = parseGauges(root);
  out.surfaces = parseSurfaces(root);
  for (const json& j : topList(table.root("fleet"), "trucks")) {
    // Named by position until its number is known to be right, so a wrong number is reported at
    // the place where it stands.
    Entry e = table.root("fleet").item(j, "truck", "truck " + std::to_string(fleet.size() + 1));
    TruckEntry t;
    t.number = e.integer("number");
    // truckEntry() turns a number straight into an index, so a gap or a swap would hand out the
    // wrong truck.
    if (t.number != static_cast<int>(fleet.size()) + 1)
      e.fail("'number' is " + std::to_string(t.number) + " where the trucks count 1, 2, 3... in order");
    t.label = e.text("label");
    t.TruckWeight = e.positive("TruckWeight");
    t.TruckSpeed = e.positive("TruckSpeed");
    t.TruckTorque = e.positive("TruckTorque");
    t.TruckRpm = e.positive("TruckRpm");
    t.TruckFuelCapacity = e.positive("TruckFuelCapacity");
    t.TruckUnlockedCashPrice = e.integer("TruckUnlockedCashPrice");
    t.unlocked = e.flag("unlocked");
    // The range allows a price of 0 for trucks that start unlocked; together with a locked truck
    // it is refused, which a range on one field cannot express.
    if (!t.unlocked && t.TruckUnlockedCashPrice == 0) e.fail("a locked truck needs a price above 0");
    t.Vehicle_Y_Diff = e.real("Vehicle_Y_Diff");
    t.look = parseLook(e);
    // Comes after TruckSpeed and TruckRpm are set, as the handling's limits are worked out from
    // them.
    t.handling = parseHandling(baseHandling, e, t);
    const FleetGauges& g = out.gauges;
    checkGauge(e, "TruckWeight", t.TruckWeight, g.TruckWeight);
    checkGauge(e, "TruckSpeed", t.TruckSpeed, g.TruckSpeed);
    checkGauge(e, "TruckTorque", t.TruckTorque, g.TruckTorque);
    checkGauge(e, "TruckRpm", t.TruckRpm, g.TruckRpm);
    checkGauge(e, "TruckFuelCapacity", t.TruckFuelCapacity, g.TruckFuelCapacity);
    fleet.push_back(std::move(t));
  }
  // The trucks are in order and there is at least one, so front() is truck 1. Its price may still
  // be anything in range.
  if (!fleet.front().unlocked) table.fail("truck 1", "must be unlocked before any play");
  return out;
}

// Stops at the first fault. The world's parser takes the result as an argument, so the trailers
// have to be read before it.
std::vector<TrailerEntry> parseTrailers(const std::string& jsonText, const std::string& file) {
  Table table(jsonText, file, kTrailerRanges);
  std::vector<TrailerEntry> trailers;
  for (const json& j : topList(table.root("trailers"), "trailers")) {
    Entry e = table.root("trailers").item(j, "trailer", "trailer " + std::to_string(trailers.size() + 1));
    TrailerEntry t;
    t.number = e.integer("number");
    // The numbering has no gaps because numbered() subtracts one and indexes.
    if (t.number != static_cast<int>(trailers.size()) + 1)
      e.fail("'number' is " + std::to_string(t.number) + " where the trailers count 1, 2, 3... in order");
    t.name = e.text("name");
    t.body = e.text("body");
    if (t.body != "flatbed" && t.body != "dropside" && t.body != "lowboy")
      e.fail("body '" + t.body + "' is not one of \"flatbed\", \"dropside\", \"lowboy\"");
    t.ydiff = e.real("ydiff");
    t.cameraDistance = e.positive("cameraDistance");
    t.cameraHeight = e.positive("cameraHeight");
    auto kp = e.reals("kingpin", 3);
    t.kingpin = {kp[0], kp[1], kp[2]};
    t.paint = color(e, "paint", t.paint);
    // The type is tested before get() so that a number or object in the list is reported against
    // this trailer, not as a library exception.
    for (const json& k : e.list("cargoKinds")) {
      if (!k.is_string()) e.fail("'cargoKinds' holds something that is not a name");
      checkCargoKind(e, k.get<std::string>());
      t.cargoKinds.push_back(k.get<std::string>());
    }
    // Without this test the trailer would be blamed on the first location, which could offer no
    // job for it.
    if (t.cargoKinds.empty()) e.fail("'cargoKinds' is empty");
    trailers.push_back(std::move(t));
  }
  return trailers;
}

// --- the world ---------------------------------------------------------------------------

namespace {

// A turn about the vertical axis followed by a move to the centre. At yaw 180 the local point (0,
// 10) lands 10 below the centre's z, and at yaw 90 it lands 10 above its x.
Vec3 localToWorld(const LocationEntry& l, Vec2 local) {
  float a = l.yawDegrees * kDegToRad, c = std::cos(a), s = std::sin(a);
  return {l.center.x + local.x * c + local.y * s, l.center.y, l.center.z - local.x * s + local.y * c};
}

// The location's yaw is added, so a place with yaw 0 or none faces the same way as its depot.
Pose localPose(const LocationEntry& l, const Entry& e, const char* at, const char* yaw) {
  return {localToWorld(l, xz(e, at)), l.yawDegrees + e.real(yaw, 0)};
}

// The depot template (or a location's own): poses in the depot's frame.
void layOutDepot(LocationEntry& l, const Entry& d) {
  // The centre and yaw of l must be set before this call, since each place below goes through
  // localToWorld. The yard's size is left unturned, as insideYard brings points into the depot's
  // frame instead.
  Vec2 yard = xz(d, "yard");
  l.yardSize = {yard.x, 0, yard.y};
  l.gate = localToWorld(l, xz(d, "gate"));
  l.startingPoints.clear();
  for (const json& sp : d.list("startingPoints"))
    l.startingPoints.push_back(localPose(l, d.item(sp, "place", d.name() + " starting point"), "at", "yaw"));
  l.trailerMarker = localPose(l, d.child("trailerMarker", "place", "trailerMarker"), "at", "yaw");
  Entry cargo = d.child("cargoZone", "place", "cargoZone");
  l.cargoZone = localPose(l, cargo, "at", "yaw");
  Vec2 cs = xz(cargo, "size");
  // The two sizes from the table are x and z; the middle number is a fixed height.
  l.cargoZoneSize = {cs.x, 5, cs.y};
  Entry finish = d.child("finishZone", "place", "finishZone");
  l.finishZone = localPose(l, finish, "at", "yaw");
  Vec2 fs = xz(finish, "size");
  l.finishZoneSize = {fs.x, 5, fs.y};
}

// The nearest point is found by projection and held between the ends. For a (0, 0), b (0, 20) and
// p (3, 10) the fraction is 0.5 and the distance 3; past an end it is the distance to that end.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b, float* along = nullptr) {
  Vec2 ab{b.x - a.x, b.y - a.y};
  float len2 = ab.x * ab.x + ab.y * ab.y;
  // When both ends coincide, len2 is 0 and the division is skipped; the distance is then to a.
  float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0;
  if (along) *along = t;
  float dx = a.x + ab.x * t - p.x, dz = a.y + ab.y * t - p.y;
  return std::sqrt(dx * dx + dz * dz);
}

// Undoes the turn of localToWorld so that the yard can be tested as an upright rectangle round the
// origin. Points on the edge count as inside, and p.y is not looked at.
bool insideYard(const LocationEntry& l, Vec3 p, float margin) {
  float a = l.yawDegrees * kDegToRad, c = std::cos(a), s = std::sin(a);
  float dx = p.x - l.center.x, dz = p.z - l.center.z;
  float lx = dx * c - dz * s, lz = dx * s + dz * c;
  return std::abs(lx) <= l.yardSize.x / 2 + margin && std::abs(lz) <= l.yardSize.z / 2 + margin;
}

Pose poseAlong(const RoadEdge& road, float fraction, float side) {
  float target = road.length() * std::clamp(fraction, 0.0f, 1.0f), walked = 0;
  for (size_t i = 1; i < road.points.size(); ++i) {
    Vec3 a = road.points[i - 1], b = road.points[i];
    float len = (b - a).length();
    // The second test catches the case where rounding puts the target just past the summed
    // lengths.
    if (walked + len >= target || i + 1 == road.points.size()) {
      float t = len > 0 ? std::clamp((target - walked) / len, 0.0f, 1.0f) : 0;
      // Two equal points give no direction, so plus z is assumed and the division by their
      // distance is avoided.
      Vec3 dir = len > 0 ? (b - a) * (1 / len) : Vec3{0, 0, 1};
      Vec3 right{dir.z, 0, -dir.x};
      // Brings the ground direction back to length 1, so side is a true distance on the ground
      // even where the road climbs.
      right = right.normalized();
      Vec3 at = a + (b - a) * t + right * side;
      return {at, std::atan2(dir.x, dir.z) * kRadToDeg};
    }
    walked += len;
  }
  return {road.points.front(), 0};
}

bool carries(const TrailerEntry& t, const std::string& cargo) {
  return std::find(t.cargoKinds.begin(), t.cargoKinds.end(), cargo) != t.cargoKinds.end();
}

// Fills w.locations one by one, each with its depot in world coordinates and its jobs already
// matched with the trailers.
void parseLocations(WorldTable& w, const Entry& root, const std::vector<TrailerEntry>& trailers) {
  // Holds a copy of the template or a null value, kept alive by the reference. Null does no harm
  // while each location has its own depot; it reaches root.item() for the first that has none.
  const json& depotTemplate = root.has("depot") ? root.raw("depot") : json();
  for (const json& j : topList(root, "locations")) {
    Entry e = root.item(j, "location", "location " + std::to_string(w.locations.size() + 1));
    LocationEntry l;
    l.name = e.text("name");
    // Reads the same object again under its name, which makes later faults easier to place than a
    // position would.
    Entry named = root.item(j, "location", "location '" + l.name + "'");
    // Compares with the locations already stored; this one is added at the end of the loop. Names
    // are the keys by which nodes, distances and routes find a location.
    if (w.location(l.name)) named.fail("the name is used twice");
    l.theme = named.text("theme", "");
    Vec2 at = xz(named, "at");
    l.center = {at.x, 0, at.y};
    l.yawDegrees = named.real("yaw");
    // A location uses either its own depot or the template, without mixing the fields of the two.
    layOutDepot(l, named.has("depot") ? named.child("depot", "depot", "depot") : root.item(depotTemplate, "depot", "depot"));
    if (l.startingPoints.size() < 2) named.fail("a depot needs at least two starting points");
    for (const json& jj : named.list("jobs")) {
      Entry je = root.item(jj, "job", "location '" + l.name + "' job " + std::to_string(l.jobs.size() + 1));
      JobEntry job{je.text("cargo"), je.integer("reward"), je.text("title")};
      checkCargoKind(je, job.cargo);
      // With the test for each trailer below, this checks the match both ways: each job has a
      // trailer here, and then each trailer has a job.
      if (std::none_of(trailers.begin(), trailers.end(), [&](const TrailerEntry& t) { return carries(t, job.cargo); }))
        je.fail("cargo kind '" + job.cargo + "' is carried by no trailer");
      l.jobs.push_back(std::move(job));
    }
    if (l.jobs.empty()) named.fail("has no jobs");
    // One fitting job per trailer is enough. If a trailer takes a single kind of cargo, each
    // location must offer that kind.
    for (const TrailerEntry& t : trailers)
      if (std::none_of(l.jobs.begin(), l.jobs.end(), [&](const JobEntry& job) { return carries(t, job.cargo); }))
        named.fail("offers no job for trailer " + std::to_string(t.number) + " (" + t.name + ")");
    w.locations.push_back(std::move(l));
  }
}

// Reads the nodes and then the roads between them; the locations must be in w already. The middle
// lines are left in controls for buildTerrainAndRoads.
void parseNetwork(WorldTable& w, const Entry& root, std::vector<std::vector<Vec2>>& controls) {
  std::set<std::string> served;
  for (const json& j : topList(root, "nodes")) {
    Entry e = root.item(j, "node", "node " + std::to_string(w.nodes.size() + 1));
    RoadNode n;
    n.id = e.integer("id");
    // node() returns the first match, so a second node with the same id could not be reached.
    if (w.node(n.id)) e.fail("id " + std::to_string(n.id) + " is used twice");
    n.location = e.text("location", "");
    // An empty text means that the key was absent: the node is then a plain junction with a
    // position of its own. Otherwise the location decides the position and an 'at' in the entry is
    // not read.
    if (!n.location.empty()) {
      const LocationEntry* l = w.location(n.location);
      if (!l) e.fail("names location '" + n.location + "' that the table does not have");
      // The set serves twice: it refuses a second node here, and after the loop it shows which
      // locations have none.
      if (!served.insert(n.location).second) e.fail("location '" + n.location + "' has a second node");
      n.position = l->gate;
    } else {
      Vec2 at = xz(e, "at");
      n.position = {at.x, 0, at.y};
    }
    w.nodes.push_back(n);
  }
  for (const LocationEntry& l : w.locations)
    if (!served.count(l.name)) root.table().fail("location '" + l.name + "'", "no road node serves it");
  for (const json& j : topList(root, "roads")) {
    // Counted from 0 so that the name in a fault is the index by which features refer to the road.
    Entry e = root.item(j, "road", "road " + std::to_string(w.roads.size()));
    RoadEdge r;
    r.from = e.integer("from");
    r.to = e.integer("to");
    // This makes the two pointers from w.node() below certain to be set.
    for (int id : {r.from, r.to})
      if (!w.node(id)) e.fail("leads to node " + std::to_string(id) + " that the table does not have");
    if (r.from == r.to) e.fail("starts and ends at the same node");
    r.width = e.real("width", 9);
    std::vector<Vec2> pts;
    // The pointers lead into w.nodes, which does not grow any more once the roads are being read.
    const RoadNode* a = w.node(r.from);
    pts.push_back({a->position.x, a->position.z});
    if (e.has("via"))
      for (const json& v : e.list("via")) {
        auto p = e.realsIn(v, "via", 2);
        pts.push_back({p[0], p[1]});
      }
    const RoadNode* b = w.node(r.to);
    pts.push_back({b->position.x, b->position.z});
    // Pushed in step with w.roads, so both lists use the same index for a road.
    controls.push_back(std::move(pts));
    w.roads.push_back(std::move(r));
  }
}

// Has to run after the roads, whose count bounds the road index. Poses are not worked out here but
// at the end of parseWorld.
void parseFeatures(WorldTable& w, const Entry& root) {
  if (!root.has("features")) return;
  for (const json& j : topList(root, "features")) {
    Entry e = root.item(j, "feature", "feature " + std::to_string(w.features.size() + 1));
    RoadFeature f;
    f.kind = e.text("kind");
    static const std::set<std::string> kinds{"fuel", "mud", "water", "village", "wood"};
    if (!kinds.count(f.kind)) e.fail("kind '" + f.kind + "' is not one of fuel, mud, water, village, wood");
    f.name = e.text("name", f.kind);
    f.road = e.integer("road");
    // The range for "feature.road" is a fixed limit; this test holds the index to the roads this
    // table really has.
    if (f.road < 0 || f.road >= static_cast<int>(w.roads.size()))
      e.fail("stands on road " + std::to_string(f.road) + " that the table does not have");
    f.at = e.real("at");
    // The default 0 puts the feature on the middle line of its road.
    f.side = e.real("side", 0);
    f.size = e.real("size", f.size);
    w.features.push_back(std::move(f));
  }
}

TerrainShape parseTerrainShape(const Entry& t) {
  TerrainShape s;
  Vec2 min = xz(t, "min"), size = xz(t, "size");
  s.minX = min.x;
  s.minZ = min.y;
  s.sizeX = size.x;
  s.sizeZ = size.y;
  s.cell = t.positive("cell");
  // The ranges alone would allow a size of 40000 with a cell of 2, a grid of 20000 cells a side;
  // the ratio has to be tested as well.
  if (s.sizeX / s.cell > 2000 || s.sizeZ / s.cell > 2000) t.fail("the grid is finer than 2000 cells a side");
  s.base = t.real("base");
  s.ripple = t.real("ripple", 0);
  s.seaLevel = t.real("seaLevel", 0);
  s.coastX = t.real("coastX", -1e9f);
  for (const json& h : t.list("hills")) {
    // Hills are numbered from 1 in faults by counting those already stored.
    Entry e = t.item(h, "hill", "terrain hill " + std::to_string(s.hills.size() + 1));
    s.hills.push_back({xz(e, "at"), e.positive("radius"), e.real("height")});
  }
  return s;
}

// Testing from the first location is enough, since roads work both ways: if it reaches both B and
// C, then B reaches C through it.
void checkConnected(const WorldTable& w, const Table& table) {
  for (size_t i = 1; i < w.locations.size(); ++i)
    if (w.roadDistance(w.locations[0].name, w.locations[i].name) < 0)
      table.fail("location '" + w.locations[i].name + "'", "no road leads from it to '" + w.locations[0].name + "'");
}

}  // namespace

// Adds up the straight pieces in three dimensions and stores nothing, so the cost grows with the
// points each time it is called.
float RoadEdge::length() const {
  float sum = 0;
  for (size_t i = 1; i < points.size(); ++i) sum += (points[i] - points[i - 1]).length();
  return sum;
}

// A plain search with an exact match, nullptr when there is none. Adding to locations can make the
// returned pointer dangle.
const LocationEntry* WorldTable::location(std::string_view name) const {
  for (const auto& l : locations)
    if (l.name == name) return &l;
  return nullptr;
}

const RoadNode* WorldTable::node(int id) const {
  for (const auto& n : nodes)
    if (n.id == id) return &n;
  return nullptr;
}

// The test for a missing terrain gives a WorldTable that has not been built yet a flat ground at
// 0.
float WorldTable::terrainHeight(float x, float z) const { return terrain ? terrain->heightAt(x, z) : 0; }

// Tests the yards alone, whereas onRoad accepts a yard or a road.
bool WorldTable::inYard(Vec3 p, float margin) const {
  return std::any_of(locations.begin(), locations.end(), [&](const LocationEntry& l) { return insideYard(l, p, margin); });
}

bool WorldTable::onRoad(Vec3 p, float margin) const {
  for (const auto& l : locations)
    if (insideYard(l, p, margin)) return true;
  // The search is done on the ground plane, so a point high above the road counts as on it. Half
  // the width is used because the points follow the middle line: 9 wide with no margin reaches 4.5
  // to each side.
  Vec2 q{p.x, p.z};
  for (const auto& r : roads)
    for (size_t i = 1; i < r.points.size(); ++i)
      if (segmentDistance(q, {r.points[i - 1].x, r.points[i - 1].z}, {r.points[i].x, r.points[i].z}) <=
          r.width / 2 + margin)
        return true;
  return false;
}

namespace {

// Shortest paths by road between node ids: the edges taken, in order.
std::vector<std::pair<const RoadEdge*, bool>> shortestEdges(const WorldTable& w, int from, int to, float& length) {
  // Dijkstra's method with the shortest open distance on top of the queue. came records for each
  // node how it was reached, which is enough to rebuild the path without storing one per node.
  std::map<int, float> dist;
  std::map<int, std::pair<const RoadEdge*, int>> came;
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  dist[from] = 0;
  open.push({0, from});
  while (!open.empty()) {
    auto [d, id] = open.top();
    open.pop();
    // The queue cannot lower an item's distance, so better ones are added beside the old. An item
    // longer than the recorded distance is such a leftover and is skipped.
    if (d > dist[id]) continue;
    // Stopping is right only once the target is popped, not when it is first seen, as a shorter
    // way could still turn up until then.
    if (id == to) break;
    for (const auto& r : w.roads) {
      if (r.from != id && r.to != id) continue;
      // A road is followed from whichever end the search stands at, so both directions are open.
      int other = r.from == id ? r.to : r.from;
      float nd = d + r.length();
      if (!dist.count(other) || nd < dist[other]) {
        dist[other] = nd;
        came[other] = {&r, id};
        open.push({nd, other});
      }
    }
  }
  // A target that was not reached has no distance, which is passed on as -1 together with an empty
  // path.
  length = dist.count(to) ? dist[to] : -1;
  std::vector<std::pair<const RoadEdge*, bool>> path;
  if (length < 0) return path;
  // Goes back from the target road by road. For a road stored from 4 to 7 and driven from 7 to 4,
  // prev is 7, which differs from its from, so the flag is true. The list is in reverse order
  // until the line after the loop.
  for (int id = to; id != from;) {
    auto [edge, prev] = came[id];
    path.push_back({edge, edge->from != prev});  // reversed when walked from its end
    id = prev;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// The value -1 can stand for no node because kWorldRanges starts node ids at 0.
int nodeOf(const WorldTable& w, std::string_view location) {
  for (const auto& n : w.nodes)
    if (n.location == location) return n.id;
  return -1;
}

}  // namespace

// Needs only the length, so the path is dropped. A location without a node and a pair without a
// connection both give -1.
float WorldTable::roadDistance(std::string_view from, std::string_view to) const {
  int a = nodeOf(*this, from), b = nodeOf(*this, to);
  if (a < 0 || b < 0) return -1;
  float length = -1;
  shortestEdges(*this, a, b, length);
  return length;
}

// Joins the roads of the shortest path into one line and adds the finish zone as its last point.
// An empty result means that there is nothing to drive: the same place, an unknown name or no
// connection.
std::vector<Vec3> WorldTable::route(std::string_view from, std::string_view to) const {
  int a = nodeOf(*this, from), b = nodeOf(*this, to);
  const LocationEntry* dest = location(to);
  if (a < 0 || b < 0 || a == b || !dest) return {};
  float length = -1;
  auto edges = shortestEdges(*this, a, b, length);
  if (length < 0) return {};
  std::vector<Vec3> points;
  for (auto [edge, reversed] : edges) {
    std::vector<Vec3> piece = edge->points;
    // The copy is turned, not the road, because other routes may use it in its stored direction.
    if (reversed) std::reverse(piece.begin(), piece.end());
    for (Vec3 p : piece)
      if (points.empty() || (points.back() - p).length() > 0.01f) points.push_back(p);
  }
  Vec3 finish = dest->finishZone.position;
  // Sets the last point on the ground; the zone's x and z are kept.
  finish.y = terrainHeight(finish.x, finish.z);
  points.push_back(finish);
  return points;
}

// The order of the calls is fixed by what each one looks up: gates for the nodes, nodes for the
// roads, finished roads for the connection test and for the features.
WorldTable parseWorld(const std::string& jsonText, const std::vector<TrailerEntry>& trailers, const std::string& file) {
  Table table(jsonText, file, kWorldRanges);
  Entry root = table.root("world");
  WorldTable w;
  if (!root.has("terrain")) table.fail("the table", "'terrain' is missing");
  TerrainShape shape = parseTerrainShape(root.child("terrain", "terrain", "terrain"));
  parseLocations(w, root, trailers);
  std::vector<std::vector<Vec2>> controls;
  parseNetwork(w, root, controls);
  buildTerrainAndRoads(w, shape, controls,
                       [&](size_t road, const std::string& fault) { table.fail("road " + std::to_string(road), fault); });
  checkConnected(w, table);
  parseFeatures(w, root);
  if (root.has("forests"))
    for (const json& j : topList(root, "forests")) {
      Entry e = root.item(j, "forest", "forest " + std::to_string(w.forests.size() + 1));
      w.forests.push_back({xz(e, "at"), e.positive("radius"), e.integer("trees")});
    }
  // Runs last because a pose needs the road's points and the terrain. The height is read after the
  // sideways move, and the fuel stations copy the pose once it is complete.
  for (auto& f : w.features) {
    f.pose = poseAlong(w.roads[f.road], f.at, f.side);
    f.pose.position.y = w.terrainHeight(f.pose.position.x, f.pose.position.z);
    if (f.kind == "fuel") w.fuelStations.push_back(f.pose);
  }
  return w;
}

namespace {
// One static serves the three accessors below, so the file is parsed once and trucks, gauges and
// surfaces come from the same reading.
const FleetTable& fleetFile() {
  static const FleetTable table = parseFleetTable(tables::readDataTable("fleet.json"));
  return table;
}
}  // namespace

const std::vector<TruckEntry>& fleetTable() { return fleetFile().trucks; }
const FleetGauges& fleetGauges() { return fleetFile().gauges; }
const std::vector<SurfaceEntry>& surfaceTable() { return fleetFile().surfaces; }

// An unknown name throws, so the caller need not test the result. The reference leads into the
// static table and stays valid while the program runs.
const SurfaceEntry& surfaceEntry(std::string_view name) {
  for (const SurfaceEntry& s : surfaceTable())
    if (s.name == name) return s;
  throw std::runtime_error("no surface named '" + std::string(name) + "' in the fleet table");
}

const std::vector<TrailerEntry>& trailerTable() {
  static const std::vector<TrailerEntry> trailers = parseTrailers(tables::readDataTable("trailers.json"));
  return trailers;
}

// trailerTable() is evaluated first as an argument, so asking for the world loads the trailers
// too, and a fault in theirs comes out here.
const WorldTable& worldTable() {
  static const WorldTable world = parseWorld(tables::readDataTable("world.json"), trailerTable());
  return world;
}

namespace {
// The parameter named Entry hides the JSON reader brought in by the using line at the top. Numbers
// count from 1; 0 and anything past the end throw.
template <class Entry>
const Entry& numbered(const std::vector<Entry>& table, int number, const char* what) {
  if (number < 1 || number > static_cast<int>(table.size()))
    throw std::runtime_error(std::string("no ") + what + " numbered " + std::to_string(number) + " in the table");
  return table[static_cast<size_t>(number) - 1];
}
}  // namespace

const TruckEntry& truckEntry(int number) { return numbered(fleetTable(), number, "truck"); }
const TrailerEntry& trailerEntry(int number) { return numbered(trailerTable(), number, "trailer"); }

// Compares each job's cargo with the trailer's kinds and returns copies. For a trailer that is not
// in the table, or one with no fitting job, it returns all the location's jobs instead of an empty
// list.
std::vector<JobEntry> jobsCarriedBy(const LocationEntry& location, int trailerNumber) {
  const auto& trailers = trailerTable();
  auto entry = std::find_if(trailers.begin(), trailers.end(), [&](const TrailerEntry& t) { return t.number == trailerNumber; });
  if (entry == trailers.end()) return location.jobs;
  std::vector<JobEntry> carried;
  for (const JobEntry& job : location.jobs)
    if (std::find(entry->cargoKinds.begin(), entry->cargoKinds.end(), job.cargo) != entry->cargoKinds.end())
      carried.push_back(job);
  return carried.empty() ? location.jobs : carried;
}

namespace {
// Starts as a future without a state, for which valid() is false, and gets one if
// startLoadingTables launches the worker.
std::shared_future<void>& worldLoading() {
  static std::shared_future<void> loading;
  return loading;
}
// Shared by startLoadingTables and loadAllTables, so whichever comes first settles whether a
// worker is started at all.
std::once_flag& worldLoadingStarted() {
  static std::once_flag started;
  return started;
}
}  // namespace

void startLoadingTables() {
  // Repeated calls do nothing after the first. If launching the work throws, the flag stays open
  // and a later call may try again.
  std::call_once(worldLoadingStarted(), [] {
    // The table is a function's static: a caller that comes before the
    // worker is done waits for it, and a fault leaves it unbuilt (the next
    // caller reads it again and meets the same fault).
    worldLoading() = ov::workAhead([] { worldTable(); }).share();
  });
}

// Once this has passed the flag, a later startLoadingTables starts no worker. If one is being
// started at that moment, call_once waits until the future has been stored, so reading it below is
// not a race.
void loadAllTables() {
  fleetTable();
  trailerTable();
  // Ours only once it is started: a worker begun later would race this call.
  std::call_once(worldLoadingStarted(), [] {});
  // get() may not be called on a future without a state, hence the test. With a worker running,
  // this waits for it to end.
  if (worldLoading().valid()) worldLoading().get();
  // Returns at once if the worker has built the world, and builds it on this thread if none was
  // started.
  worldTable();
  firstRunGold();
  homeSettings();
  services::serviceSettings();
  tutorialTable();
}

}  // namespace ov::content
