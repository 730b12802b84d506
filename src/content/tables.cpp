// Reading and checking the content tables. Every fault names its file, the
// entry (truck, trailer, location, node, road, feature) and what is wrong.
#include "content/tables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <queue>
#include <set>
#include <stdexcept>

#include "content/world_terrain.h"
#include "platform/files.h"
#include "world/JobDetail.h"

namespace ov::content {

using nlohmann::json;

namespace {

// Reads fields of one entry; each fault names the file and the entry.
class Entry {
 public:
  // Refusing anything but an object here lets the lookups by key below go ahead without testing
  // the type again.
  Entry(const json& j, std::string file, std::string name) : j_(j), file_(std::move(file)), name_(std::move(name)) {
    if (!j_.is_object()) fail("is not a JSON object");
  }
  // Joins the three parts as file: entry: fault, for example "world.json: node 3: 'id' is
  // missing". Since it does not return, callers use a value straight after the test that guards
  // it.
  [[noreturn]] void fail(const std::string& fault) const { throw std::runtime_error(file_ + ": " + name_ + ": " + fault); }
  bool has(const char* key) const { return j_.contains(key); }
  // The test comes before at() so that a missing key is reported with the file and entry instead
  // of the library's own exception. The result refers into the parsed document and is not a copy.
  const json& raw(const char* key) const {
    if (!j_.contains(key)) fail(std::string("'") + key + "' is missing");
    return j_.at(key);
  }
  float number(const char* key) const {
    const json& v = raw(key);
    if (!v.is_number()) fail(std::string("'") + key + "' is not a number");
    return v.get<float>();
  }
  // The fallback stands in for an absent key alone. A key that is present but holds the wrong
  // type, null included, is still a fault.
  float number(const char* key, float fallback) const { return has(key) ? number(key) : fallback; }
  // The negated comparison refuses zero, negative numbers and a NaN alike.
  float positive(const char* key) const {
    float v = number(key);
    if (!(v > 0)) fail(std::string("'") + key + "' must be above 0");
    return v;
  }
  // Reads the value as 64 bits first so that one too large is seen before it is narrowed:
  // 3000000000 is above 2147483647 and fails. A number written with a fraction part, such as 3.0,
  // is not a whole number to the library and fails too.
  int32_t integer(const char* key) const {
    const json& v = raw(key);
    if (!v.is_number_integer()) fail(std::string("'") + key + "' is not a whole number");
    auto value = v.get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
      fail(std::string("'") + key + "' does not fit a 32-bit integer");
    return static_cast<int32_t>(value);
  }
  int32_t integer(const char* key, int32_t fallback) const { return has(key) ? integer(key) : fallback; }
  bool flag(const char* key) const {
    const json& v = raw(key);
    if (!v.is_boolean()) fail(std::string("'") + key + "' is not true or false");
    return v.get<bool>();
  }
  bool flag(const char* key, bool fallback) const { return has(key) ? flag(key) : fallback; }
  // An empty string is a fault, so a caller that passes "" as the fallback of the overload below
  // can take an empty result to mean that the key was absent. parseNetwork relies on this to tell
  // junctions from location nodes.
  std::string text(const char* key) const {
    const json& v = raw(key);
    if (!v.is_string() || v.get<std::string>().empty()) fail(std::string("'") + key + "' is not a non-empty text");
    return v.get<std::string>();
  }
  std::string text(const char* key, const std::string& fallback) const { return has(key) ? text(key) : fallback; }
  // The length must match exactly and each element must be a number before the conversion runs, so
  // callers index the result up to count without further tests.
  std::vector<float> numbers(const char* key, size_t count) const {
    const json& v = raw(key);
    if (!v.is_array() || v.size() != count || !std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); }))
      fail(std::string("'") + key + "' is not a list of " + std::to_string(count) + " numbers");
    return v.get<std::vector<float>>();
  }
  // Vec2 has no z, so the second number, a z on the ground, travels in its y. Callers move it back
  // into z when they build a Vec3.
  Vec2 xz(const char* key) const {
    auto v = numbers(key, 2);
    return {v[0], v[1]};
  }
  Color color(const char* key, Color fallback) const {
    if (!has(key)) return fallback;
    auto v = numbers(key, 3);
    return {v[0], v[1], v[2]};
  }
  // An empty list passes here; callers that need at least one element test for that themselves.
  const json& list(const char* key) const {
    const json& v = raw(key);
    if (!v.is_array()) fail(std::string("'") + key + "' is not a list");
    return v;
  }
  // The child's name is put after its parent's, so a fault in the look of the second truck reads
  // "truck 2 look". A missing key is reported under the parent.
  Entry child(const char* key, const std::string& name) const { return Entry(raw(key), file_, name_ + " " + name); }
  const std::string& file() const { return file_; }

 private:
  // A reference into the document that the caller parsed, so that document has to outlive the
  // entry and everything raw() and list() return.
  const json& j_;
  std::string file_, name_;
};

// Turns the library's parse error into the same kind of exception as the other faults, led by the
// file's name and keeping the library's own message.
json parseJson(const std::string& text, const std::string& file) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw std::runtime_error(file + ": the table is not valid JSON (" + e.what() + ")");
  }
}

// An empty list is refused like a missing one, so the loops over the result run at least once and
// parseFleet can take front() afterwards. Optional lists are tested for presence by their readers
// before they come here.
const json& topList(const json& root, const char* key, const std::string& file) {
  if (!root.is_object() || !root.contains(key) || !root.at(key).is_array() || root.at(key).empty())
    throw std::runtime_error(file + ": the table has no list '" + key + "'");
  return root.at(key);
}

// Used for trailers and for jobs, so both sides of the later match between them are names that
// JobDetail knows.
void checkCargoKind(const Entry& e, const std::string& kind) {
  if (!JobDetail::cargoItemNamed(kind)) e.fail("unknown cargo kind '" + kind + "'");
}

std::string readTable(const std::string& name) {
  std::string path = files::dataFile(name);
  auto text = files::readAll(path);
  if (!text) throw std::runtime_error(name + ": cannot read the table at " + path);
  return *text;
}

// --- the fleet -------------------------------------------------------------------------

TruckLook parseLook(const Entry& e) {
  TruckLook look;
  if (!e.has("look")) e.fail("'look' is missing");
  Entry l = e.child("look", "look");
  look.cab = l.text("cab");
  if (look.cab != "cabover" && look.cab != "bonnet") l.fail("cab '" + look.cab + "' is neither \"cabover\" nor \"bonnet\"");
  // The fallback is the value a fresh TruckLook already holds, so an absent colour keeps the
  // type's own default.
  look.paint = l.color("paint", look.paint);
  look.trim = l.color("trim", look.trim);
  look.axles = l.integer("axles");
  if (look.axles < 2 || look.axles > 3) l.fail("'axles' must be 2 or 3");
  look.exhaustStacks = l.integer("exhaustStacks");
  if (look.exhaustStacks < 1 || look.exhaustStacks > 2) l.fail("'exhaustStacks' must be 1 or 2");
  look.length = l.positive("length");
  // Both bounds are allowed: 6 and 9 pass, 5.9 and 9.1 do not.
  if (look.length < 6 || look.length > 9) l.fail("'length' must be from 6 to 9 metres");
  look.cabHeight = l.positive("cabHeight");
  look.roofSpoiler = l.flag("roofSpoiler", false);
  look.chromeBumper = l.flag("chromeBumper", false);
  // An absent accent takes the trim colour, so the trim has to be read before this line. The range
  // test below looks at the result, which means that an inherited trim outside 0 to 1 is refused
  // here as well.
  look.accent = l.color("accent", look.trim);
  for (float c : {look.accent.r, look.accent.g, look.accent.b})
    if (c < 0 || c > 1) l.fail("'accent' must hold three numbers from 0 to 1");
  look.visor = l.flag("visor", false);
  look.lightBar = l.flag("lightBar", false);
  return look;
}

}  // namespace

// The point depends on the length alone, not on the number of axles: a truck 8 metres long gives
// (0, 1.25, -2).
Vec3 TruckEntry::fifthWheel() const {
  // Over the rear axles: a quarter of the chassis behind its middle.
  return {0, 1.25f, -look.length * 0.25f};
}

// Reads the trucks in the order of the file and throws at the first fault, so the caller gets a
// complete fleet or none.
std::vector<TruckEntry> parseFleet(const std::string& jsonText, const std::string& file) {
  json root = parseJson(jsonText, file);
  std::vector<TruckEntry> fleet;
  for (const json& j : topList(root, "trucks", file)) {
    // The entry is named by its position because its own number has not been read yet; the third
    // object is "truck 3" whatever it says about itself.
    Entry e(j, file, "truck " + std::to_string(fleet.size() + 1));
    TruckEntry t;
    t.number = e.integer("number");
    // The number has to equal the position plus one, since numbered() finds a truck by taking
    // index number - 1 without searching.
    if (t.number != static_cast<int>(fleet.size()) + 1)
      e.fail("'number' is " + std::to_string(t.number) + " where the trucks count 1, 2, 3... in order");
    t.label = e.text("label");
    t.TruckWeight = e.positive("TruckWeight");
    t.TruckSpeed = e.positive("TruckSpeed");
    t.TruckTorque = e.positive("TruckTorque");
    t.TruckRpm = e.positive("TruckRpm");
    if (t.TruckRpm < 1200) e.fail("'TruckRpm' must be at least 1200 (above the idle speed)");
    t.TruckFuelCapacity = e.positive("TruckFuelCapacity");
    t.TruckUnlockedCashPrice = e.integer("TruckUnlockedCashPrice");
    if (t.TruckUnlockedCashPrice < 0) e.fail("'TruckUnlockedCashPrice' is negative");
    t.unlocked = e.flag("unlocked");
    // A price of 0 is accepted for a truck that starts unlocked, as nothing has to be paid for it.
    if (!t.unlocked && t.TruckUnlockedCashPrice == 0) e.fail("a locked truck needs a price above 0");
    t.Vehicle_Y_Diff = e.number("Vehicle_Y_Diff");
    t.look = parseLook(e);
    fleet.push_back(std::move(t));
  }
  // front() is valid here: topList refused an empty list, and each pass of the loop either added a
  // truck or threw.
  if (!fleet.front().unlocked) throw std::runtime_error(file + ": truck 1: must be unlocked before any play");
  return fleet;
}

std::vector<TrailerEntry> parseTrailers(const std::string& jsonText, const std::string& file) {
  json root = parseJson(jsonText, file);
  std::vector<TrailerEntry> trailers;
  for (const json& j : topList(root, "trailers", file)) {
    Entry e(j, file, "trailer " + std::to_string(trailers.size() + 1));
    TrailerEntry t;
    t.number = e.integer("number");
    // As with the trucks, trailerEntry() relies on number and position agreeing.
    if (t.number != static_cast<int>(trailers.size()) + 1)
      e.fail("'number' is " + std::to_string(t.number) + " where the trailers count 1, 2, 3... in order");
    t.name = e.text("name");
    t.body = e.text("body");
    if (t.body != "flatbed" && t.body != "dropside" && t.body != "lowboy")
      e.fail("body '" + t.body + "' is not one of \"flatbed\", \"dropside\", \"lowboy\"");
    t.ydiff = e.number("ydiff");
    t.cameraDistance = e.positive("cameraDistance");
    t.cameraHeight = e.positive("cameraHeight");
    auto kp = e.numbers("kingpin", 3);
    t.kingpin = {kp[0], kp[1], kp[2]};
    t.paint = e.color("paint", t.paint);
    // The kinds are kept as plain strings and compared letter for letter with the cargo of each
    // job in parseLocations.
    for (const json& k : e.list("cargoKinds")) {
      if (!k.is_string()) e.fail("'cargoKinds' holds something that is not a name");
      checkCargoKind(e, k.get<std::string>());
      t.cargoKinds.push_back(k.get<std::string>());
    }
    // A trailer with no kinds would make the location check fail later with a message about
    // missing jobs, so the cause is reported here at the trailer.
    if (t.cargoKinds.empty()) e.fail("'cargoKinds' is empty");
    trailers.push_back(std::move(t));
  }
  return trailers;
}

// --- the world ---------------------------------------------------------------------------

namespace {

// Turns a point of the depot's frame about the vertical axis and moves it to the centre. At yaw 90
// the local point (0, 10) becomes 10 along x from the centre, and (10, 0) becomes 10 back along z.
// The height is the centre's.
Vec3 localToWorld(const LocationEntry& l, Vec2 local) {
  float a = l.yawDegrees * kDegToRad, c = std::cos(a), s = std::sin(a);
  return {l.center.x + local.x * c + local.y * s, l.center.y, l.center.z - local.x * s + local.y * c};
}

// The place's own yaw is added to the location's and counts as 0 when absent. The sum is not
// wrapped, so 270 plus 180 gives 450.
Pose localPose(const LocationEntry& l, const Entry& e, const char* at, const char* yaw) {
  return {localToWorld(l, e.xz(at)), l.yawDegrees + e.number(yaw, 0)};
}

// The depot template (or a location's own): poses in the depot's frame.
void layOutDepot(LocationEntry& l, const Entry& d) {
  // The places below are turned and moved by the location's yaw and centre, so parseLocations
  // fills in both before it calls this function. The yard size stays in the depot's own axes,
  // which is how insideYard reads it.
  l.yardSize = [&] {
    Vec2 s = d.xz("yard");
    return Vec3{s.x, 0, s.y};
  }();
  l.gate = localToWorld(l, d.xz("gate"));
  l.startingPoints.clear();
  for (const json& sp : d.list("startingPoints")) {
    Entry p(sp, d.file(), "starting point");
    l.startingPoints.push_back(localPose(l, p, "at", "yaw"));
  }
  Entry marker = d.child("trailerMarker", "trailerMarker");
  l.trailerMarker = localPose(l, marker, "at", "yaw");
  Entry cargo = d.child("cargoZone", "cargoZone");
  l.cargoZone = localPose(l, cargo, "at", "yaw");
  Vec2 cs = cargo.xz("size");
  // The table gives the zone's ground size; its height is fixed at 5.
  l.cargoZoneSize = {cs.x, 5, cs.y};
  Entry finish = d.child("finishZone", "finishZone");
  l.finishZone = localPose(l, finish, "at", "yaw");
  Vec2 fs = finish.xz("size");
  l.finishZoneSize = {fs.x, 5, fs.y};
}

// Projects p on the line through a and b and clamps the result to the segment. With a (0, 0), b
// (10, 0) and p (13, 4) the fraction 1.3 becomes 1 and the distance is 5, measured to b.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b, float* along = nullptr) {
  Vec2 ab{b.x - a.x, b.y - a.y};
  float len2 = ab.x * ab.x + ab.y * ab.y;
  // Two equal ends have no direction to project on; the fraction 0 then measures to a and avoids a
  // division by zero.
  float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0;
  if (along) *along = t;
  float dx = a.x + ab.x * t - p.x, dz = a.y + ab.y * t - p.y;
  return std::sqrt(dx * dx + dz * dz);
}

// Turns the point back into the depot's frame, the inverse of localToWorld, and compares it with
// half the yard on each axis. The margin widens each of the four sides, and height plays no part.
bool insideYard(const LocationEntry& l, Vec3 p, float margin) {
  float a = l.yawDegrees * kDegToRad, c = std::cos(a), s = std::sin(a);
  float dx = p.x - l.center.x, dz = p.z - l.center.z;
  float lx = dx * c - dz * s, lz = dx * s + dz * c;
  return std::abs(lx) <= l.yardSize.x / 2 + margin && std::abs(lz) <= l.yardSize.z / 2 + margin;
}

// Walks the pieces until the wanted distance falls in one. With pieces of 30 and 70 and a fraction
// of 0.5 the target is 50, which lies 20 into the second piece, so t is 20 / 70. A positive side
// moves to the right of the direction from the first point to the last.
Pose poseAlong(const RoadEdge& road, float fraction, float side) {
  float target = road.length() * std::clamp(fraction, 0.0f, 1.0f), walked = 0;
  for (size_t i = 1; i < road.points.size(); ++i) {
    Vec3 a = road.points[i - 1], b = road.points[i];
    float len = (b - a).length();
    // The last piece is taken even if rounding leaves the walked sum a little under the target, so
    // a fraction of 1 still finds its place.
    if (walked + len >= target || i + 1 == road.points.size()) {
      float t = len > 0 ? std::clamp((target - walked) / len, 0.0f, 1.0f) : 0;
      Vec3 dir = len > 0 ? (b - a) * (1 / len) : Vec3{0, 0, 1};
      Vec3 right{dir.z, 0, -dir.x};
      // On a slope the ground part of dir is shorter than 1; without normalising, the side offset
      // would shrink as the road gets steeper.
      right = right.normalized();
      Vec3 at = a + (b - a) * t + right * side;
      return {at, std::atan2(dir.x, dir.z) * kRadToDeg};
    }
    walked += len;
  }
  // Reached when the road has a single point and so no piece to walk; the road must have at least
  // that one.
  return {road.points.front(), 0};
}

bool carries(const TrailerEntry& t, const std::string& cargo) {
  return std::find(t.cargoKinds.begin(), t.cargoKinds.end(), cargo) != t.cargoKinds.end();
}

void parseLocations(WorldTable& w, const json& root, const std::vector<TrailerEntry>& trailers, const std::string& file) {
  // The result is a copy of the template, or null when there is none, and the reference keeps it
  // alive for the whole function. A null template is refused by Entry only when a location without
  // a depot of its own asks for it.
  const json& depotTemplate = root.contains("depot") ? root.at("depot") : json();
  for (const json& j : topList(root, "locations", file)) {
    Entry e(j, file, "location " + std::to_string(w.locations.size() + 1));
    LocationEntry l;
    l.name = e.text("name");
    // A second entry over the same object: from here on faults quote the location's name, while a
    // fault in the name itself is reported by position.
    Entry named(j, file, "location '" + l.name + "'");
    // The search covers the locations added so far, so the one being read does not find itself.
    // Nodes and routes look locations up by name and would reach only the first of two equal ones.
    if (w.location(l.name)) named.fail("the name is used twice");
    l.theme = named.text("theme", "");
    Vec2 at = named.xz("at");
    l.center = {at.x, 0, at.y};
    l.yawDegrees = named.number("yaw");
    // A location's own depot replaces the template as a whole; fields it leaves out are not filled
    // in from the template.
    layOutDepot(l, named.has("depot") ? named.child("depot", "depot") : Entry(depotTemplate, file, "depot"));
    if (l.startingPoints.size() < 2) named.fail("a depot needs at least two starting points");
    for (const json& jj : named.list("jobs")) {
      Entry je(jj, file, "location '" + l.name + "' job " + std::to_string(l.jobs.size() + 1));
      JobEntry job{je.text("cargo"), je.integer("reward"), je.text("title")};
      checkCargoKind(je, job.cargo);
      if (job.reward <= 0) je.fail("'reward' must be above 0");
      // Checks the match from the job's side: a cargo that no trailer takes could not be driven.
      if (std::none_of(trailers.begin(), trailers.end(), [&](const TrailerEntry& t) { return carries(t, job.cargo); }))
        je.fail("cargo kind '" + job.cargo + "' is carried by no trailer");
      l.jobs.push_back(std::move(job));
    }
    if (l.jobs.empty()) named.fail("has no jobs");
    // Checks the same match from the trailer's side. Each location ends up with at least one job
    // for each trailer, which lets jobsCarriedBy find one for any pair from the tables.
    for (const TrailerEntry& t : trailers)
      if (std::none_of(l.jobs.begin(), l.jobs.end(), [&](const JobEntry& job) { return carries(t, job.cargo); }))
        named.fail("offers no job for trailer " + std::to_string(t.number) + " (" + t.name + ")");
    w.locations.push_back(std::move(l));
  }
}

// Needs the locations already read, as nodes take their positions from them. Nodes are read before
// roads for the same reason. The road shapes go to controls, not to the roads themselves.
void parseNetwork(WorldTable& w, const json& root, const std::string& file, std::vector<std::vector<Vec2>>& controls) {
  std::set<std::string> served;
  for (const json& j : topList(root, "nodes", file)) {
    Entry e(j, file, "node " + std::to_string(w.nodes.size() + 1));
    RoadNode n;
    n.id = e.integer("id");
    if (w.node(n.id)) e.fail("id " + std::to_string(n.id) + " is used twice");
    n.location = e.text("location", "");
    if (!n.location.empty()) {
      const LocationEntry* l = w.location(n.location);
      if (!l) e.fail("names location '" + n.location + "' that the table does not have");
      // insert() reports false for a name already in the set. nodeOf returns the first node of a
      // location, so a second one would not be found by name.
      if (!served.insert(n.location).second) e.fail("location '" + n.location + "' has a second node");
      // The node stands at the gate, not at the centre, so roads end where the yard opens.
      n.position = l->gate;
    } else {
      Vec2 at = e.xz("at");
      n.position = {at.x, 0, at.y};
    }
    w.nodes.push_back(n);
  }
  // Runs after the last node has been read, because the nodes may name the locations in any order.
  for (const LocationEntry& l : w.locations)
    if (!served.count(l.name)) throw std::runtime_error(file + ": location '" + l.name + "': no road node serves it");
  for (const json& j : topList(root, "roads", file)) {
    // Roads count from 0, unlike the other entries, because features name their road by its index
    // in this list.
    Entry e(j, file, "road " + std::to_string(w.roads.size()));
    RoadEdge r;
    r.from = e.integer("from");
    r.to = e.integer("to");
    // Both ends are looked up before w.node() is dereferenced for the positions below.
    for (int id : {r.from, r.to})
      if (!w.node(id)) e.fail("leads to node " + std::to_string(id) + " that the table does not have");
    if (r.from == r.to) e.fail("starts and ends at the same node");
    r.width = e.number("width", 9);
    if (r.width < 7) e.fail("'width' must be at least 7 metres for a truck with a trailer");
    std::vector<Vec2> pts;
    const RoadNode* a = w.node(r.from);
    // The control points run from the first node through the via points to the second node, in
    // ground coordinates with z held in y.
    pts.push_back({a->position.x, a->position.z});
    if (e.has("via"))
      for (const json& v : e.list("via")) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
          e.fail("'via' holds a point that is not two numbers");
        pts.push_back({v[0].get<float>(), v[1].get<float>()});
      }
    const RoadNode* b = w.node(r.to);
    pts.push_back({b->position.x, b->position.z});
    // controls and w.roads grow together, so an index stands for the same road in both;
    // buildTerrainAndRoads depends on that pairing.
    controls.push_back(std::move(pts));
    w.roads.push_back(std::move(r));
  }
}

void parseFeatures(WorldTable& w, const json& root, const std::string& file) {
  // The list may be left out altogether, but an empty one is refused by topList.
  if (!root.contains("features")) return;
  for (const json& j : topList(root, "features", file)) {
    Entry e(j, file, "feature " + std::to_string(w.features.size() + 1));
    RoadFeature f;
    f.kind = e.text("kind");
    static const std::set<std::string> kinds{"fuel", "mud", "water", "village", "wood"};
    if (!kinds.count(f.kind)) e.fail("kind '" + f.kind + "' is not one of fuel, mud, water, village, wood");
    f.name = e.text("name", f.kind);
    f.road = e.integer("road");
    // parseWorld later indexes w.roads with this number and makes no test of its own.
    if (f.road < 0 || f.road >= static_cast<int>(w.roads.size()))
      e.fail("stands on road " + std::to_string(f.road) + " that the table does not have");
    f.at = e.number("at");
    if (f.at < 0 || f.at > 1) e.fail("'at' must be a fraction of the road from 0 to 1");
    f.side = e.number("side", 0);
    f.size = e.number("size", f.size);
    w.features.push_back(std::move(f));
  }
}

TerrainShape parseTerrainShape(const Entry& t) {
  TerrainShape s;
  Vec2 min = t.xz("min"), size = t.xz("size");
  s.minX = min.x;
  s.minZ = min.y;
  s.sizeX = size.x;
  s.sizeZ = size.y;
  s.cell = t.positive("cell");
  // Limits the number of grid cells: a side of 5000 with a cell of 2 gives 2500 and fails, while a
  // cell of 2.5 gives exactly 2000 and passes.
  if (s.sizeX / s.cell > 2000 || s.sizeZ / s.cell > 2000) t.fail("the grid is finer than 2000 cells a side");
  s.base = t.number("base");
  s.ripple = t.number("ripple", 0);
  s.seaLevel = t.number("seaLevel", 0);
  s.coastX = t.number("coastX", -1e9f);
  for (const json& h : t.list("hills")) {
    Entry e(h, t.file(), "terrain hill");
    s.hills.push_back({e.xz("at"), e.positive("radius"), e.number("height")});
  }
  return s;
}

// Roads can be driven both ways, so if the first location reaches each of the others, any two are
// joined through it. A table with one location passes at once.
void checkConnected(const WorldTable& w, const std::string& file) {
  for (size_t i = 1; i < w.locations.size(); ++i)
    if (w.roadDistance(w.locations[0].name, w.locations[i].name) < 0)
      throw std::runtime_error(file + ": location '" + w.locations[i].name + "': no road leads from it to '" +
                               w.locations[0].name + "'");
}

}  // namespace

// Measured in space, climbs included, and added up anew on each call. Fewer than two points give
// 0.
float RoadEdge::length() const {
  float sum = 0;
  for (size_t i = 1; i < points.size(); ++i) sum += (points[i] - points[i - 1]).length();
  return sum;
}

// The pointer leads into the vector, so it stays good only while no location is added;
// parseNetwork uses it after the list is complete.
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

// Without a terrain the ground counts as flat at height 0.
float WorldTable::terrainHeight(float x, float z) const { return terrain ? terrain->heightAt(x, z) : 0; }

// Yards count as road too. The road's points are its middle line, so a width of 9 and a margin of
// 1 accept a point up to 5.5 away; height is ignored.
bool WorldTable::onRoad(Vec3 p, float margin) const {
  for (const auto& l : locations)
    if (insideYard(l, p, margin)) return true;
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
  // Dijkstra's search over the road network: dist holds the best length found so far for each
  // node, came the road and the node it was reached from.
  std::map<int, float> dist;
  std::map<int, std::pair<const RoadEdge*, int>> came;
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  dist[from] = 0;
  open.push({0, from});
  while (!open.empty()) {
    auto [d, id] = open.top();
    open.pop();
    // A node is pushed again when a shorter way turns up, and its old item stays in the queue. If
    // it was pushed at 12 and later at 9, the item with 12 is dropped here.
    if (d > dist[id]) continue;
    // Lengths are not negative, so the first current item popped for the target already carries
    // its shortest distance.
    if (id == to) break;
    for (const auto& r : w.roads) {
      if (r.from != id && r.to != id) continue;
      int other = r.from == id ? r.to : r.from;
      float nd = d + r.length();
      if (!dist.count(other) || nd < dist[other]) {
        dist[other] = nd;
        came[other] = {&r, id};
        open.push({nd, other});
      }
    }
  }
  length = dist.count(to) ? dist[to] : -1;
  std::vector<std::pair<const RoadEdge*, bool>> path;
  if (length < 0) return path;
  // Follows came back from the target, which gives the roads last to first, hence the reversal
  // below. The start has no record in came; the loop ends there, and equal ends give an empty path
  // of length 0.
  for (int id = to; id != from;) {
    auto [edge, prev] = came[id];
    path.push_back({edge, edge->from != prev});  // reversed when walked from its end
    id = prev;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

int nodeOf(const WorldTable& w, std::string_view location) {
  for (const auto& n : w.nodes)
    if (n.location == location) return n.id;
  return -1;
}

}  // namespace

// Gives 0 from a location to itself and -1 when a name has no node or no road joins the two, so
// callers test for a negative result.
float WorldTable::roadDistance(std::string_view from, std::string_view to) const {
  int a = nodeOf(*this, from), b = nodeOf(*this, to);
  if (a < 0 || b < 0) return -1;
  float length = -1;
  shortestEdges(*this, a, b, length);
  return length;
}

// Strings the roads' points into one line from the start's gate to the destination's gate and then
// on to its finish zone. Equal ends, unknown names and places without a connection give an empty
// list.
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
    // The points run from the road's from node to its to node, so a road driven the other way is
    // turned round, on a copy that leaves the table alone.
    if (reversed) std::reverse(piece.begin(), piece.end());
    // Neighbouring roads share the point of their junction; dropping points within a centimetre of
    // the last one keeps it from appearing twice.
    for (Vec3 p : piece)
      if (points.empty() || (points.back() - p).length() > 0.01f) points.push_back(p);
  }
  Vec3 finish = dest->finishZone.position;
  finish.y = terrainHeight(finish.x, finish.z);
  points.push_back(finish);
  return points;
}

// The steps build on one another: nodes need the locations, roads the nodes, features the roads,
// and the poses at the end need both the road points and the terrain.
WorldTable parseWorld(const std::string& jsonText, const std::vector<TrailerEntry>& trailers, const std::string& file) {
  json root = parseJson(jsonText, file);
  WorldTable w;
  if (!root.is_object() || !root.contains("terrain")) throw std::runtime_error(file + ": the table has no 'terrain'");
  Entry terrain(root.at("terrain"), file, "terrain");
  TerrainShape shape = parseTerrainShape(terrain);
  parseLocations(w, root, trailers, file);
  std::vector<std::vector<Vec2>> controls;
  parseNetwork(w, root, file, controls);
  // Turns a fault found while building into the same exception as the others, with the road's
  // index counted from 0. The exception leaves through the builder and ends the parse.
  buildTerrainAndRoads(w, shape, controls, [&](size_t road, const std::string& fault) {
    throw std::runtime_error(file + ": road " + std::to_string(road) + ": " + fault);
  });
  checkConnected(w, file);
  parseFeatures(w, root, file);
  if (root.contains("forests"))
    for (const json& j : topList(root, "forests", file)) {
      Entry e(j, file, "forest " + std::to_string(w.forests.size() + 1));
      ForestEntry f{e.xz("at"), e.positive("radius"), e.integer("trees")};
      if (f.trees < 1 || f.trees > 400) e.fail("'trees' must be from 1 to 400");
      w.forests.push_back(f);
    }
  for (auto& f : w.features) {
    f.pose = poseAlong(w.roads[f.road], f.at, f.side);
    // The feature may stand beside the road, so its height is the ground's at its own place, not
    // the road's. This comes before the copy into fuelStations, which would otherwise keep the old
    // height.
    f.pose.position.y = w.terrainHeight(f.pose.position.x, f.pose.position.z);
    if (f.kind == "fuel") w.fuelStations.push_back(f.pose);
  }
  return w;
}

// The static is built on the first call, and other threads wait for it. If the parse throws, it
// stays unbuilt and the next call reads the file again.
const std::vector<TruckEntry>& fleetTable() {
  static const std::vector<TruckEntry> fleet = parseFleet(readTable("fleet.json"));
  return fleet;
}

const std::vector<TrailerEntry>& trailerTable() {
  static const std::vector<TrailerEntry> trailers = parseTrailers(readTable("trailers.json"));
  return trailers;
}

// The trailers are loaded as part of building the world, because the jobs are checked against
// them.
const WorldTable& worldTable() {
  static const WorldTable world = parseWorld(readTable("world.json"), trailerTable());
  return world;
}

namespace {
// Entry is the template's own parameter here and hides the JSON reader of the same name.
template <class Entry>
const Entry& numbered(const std::vector<Entry>& table, int number, const char* what) {
  if (number < 1 || number > static_cast<int>(table.size()))
    throw std::runtime_error(std::string("no ") + what + " numbered " + std::to_string(number) + " in the table");
  // The table's parser made number and position agree, so number 1 is index 0.
  return table[static_cast<size_t>(number) - 1];
}
}  // namespace

const TruckEntry& truckEntry(int number) { return numbered(fleetTable(), number, "truck"); }
const TrailerEntry& trailerEntry(int number) { return numbered(trailerTable(), number, "trailer"); }

// Returns copies of the jobs whose cargo the trailer takes, in the location's order. An unknown
// trailer, or one that matches no job, gets the full list, so the result is empty only if the
// location has no jobs.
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

// Builds the tables in advance, so that a fault in one of them is thrown here and not at its first
// use during play.
void loadAllTables() {
  fleetTable();
  trailerTable();
  worldTable();
}

}  // namespace ov::content
