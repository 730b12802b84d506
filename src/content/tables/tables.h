#pragma once
// The game's content tables: the fleet, the trailers and the world with its
// jobs, read from the data folder once and checked as a whole. A broken table
// stops start-up with one message naming the file, the entry and the fault.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace ov::content {

struct Pose {
  Vec3 position;
  float yawDegrees = 0;  // about +Y; 0 faces +Z
};

// What a truck looks like; the builders turn it into meshes.
struct TruckLook {
  std::string cab = "cabover";  // "cabover" (flat face) or "bonnet" (engine ahead of the cab)
  Color paint{0.8f, 0.1f, 0.1f};
  Color trim{0.2f, 0.2f, 0.22f};
  int axles = 3;             // 2 or 3, the first one steers
  int exhaustStacks = 1;     // 1 or 2
  float length = 7;          // chassis length, metres
  float cabHeight = 2;       // cab box height, metres
  bool roofSpoiler = false;
  bool chromeBumper = false;
  Color accent{0.2f, 0.2f, 0.22f};  // the livery's band along the cab (the trim colour when not given)
  bool visor = false;               // a sun visor over the windscreen
  bool lightBar = false;            // a bar of spot lamps on the roof
};

// How a truck drives: the fleet's base set with the truck's own overrides
// (data/fleet.json, "handling").
struct TruckHandling {
  std::vector<float> gearRatios;  // first to top, falling
  float reverseRatio = 6;
  float designTopSpeed = 0;       // km/h at the rev limiter in the top gear: sets the final drive
  float driveEfficiency = 1;      // share of the rated torque that reaches the driven wheels
  float shiftUpBelowLimit = 250;  // rpm under the rev limit where the gearbox shifts up
  float shiftDownRpm = 1100;
  float shiftSeconds = 0.4f;
  float brakeTorque = 5000;       // N·m per wheel at full brake
  float antiRoll = 20000;         // N per unit of travel difference, each axle
  float steerAngle = 32;          // degrees at walking pace
  float highSpeedSteerAngle = 4;  // degrees at highSpeedSteerAngleAtSpeed and above
  float highSpeedSteerAngleAtSpeed = 80;  // km/h
  float steerRate = 60;           // degrees per second the wheels turn at walking pace
  float engineBraking = 0.1f;     // share of the brake torque while coasting in gear
};

// Grip and rolling resistance of one kind of ground.
struct SurfaceEntry {
  std::string name;  // "road", "concrete", "dirt", "grass", "mud", "water"
  float grip = 1;
  float rollingResistance = 0.007f;  // share of the wheel's load that holds it back
  float speedResistance = 0;         // more of the load per m/s of speed (rough ground)
};

// The garage gauges' full-scale values.
struct FleetGauges {
  float TruckWeight = 10000, TruckSpeed = 120, TruckTorque = 4000, TruckRpm = 3000, TruckFuelCapacity = 130;
};

struct TruckEntry {
  int number = 0;     // 1-based: resource "Vehicles/Vehicle (number)"
  std::string label;  // "QUAD BIKE # 1"
  float TruckWeight = 0, TruckSpeed = 0, TruckTorque = 0, TruckRpm = 0, TruckFuelCapacity = 0;
  int32_t TruckUnlockedCashPrice = 0;
  bool unlocked = false;
  float Vehicle_Y_Diff = 0;
  TruckLook look;
  TruckHandling handling;
  // Where the trailer's kingpin sits on this truck, in the truck's space.
  Vec3 fifthWheel() const;
};

struct TrailerEntry {
  int number = 0;
  std::string name;
  std::string body;  // "flatbed", "dropside" or "lowboy"
  float ydiff = 0;
  float cameraDistance = 16, cameraHeight = 3;
  std::vector<std::string> cargoKinds;
  Vec3 kingpin{0, 1.25f, 4};  // the coupling point, in the trailer's space
  Color paint{0.3f, 0.3f, 0.32f};
  // The trailer's local position under a coupled truck (TrailersPos).
  Vec3 couplingOn(const TruckEntry& truck) const { return truck.fifthWheel() - kingpin; }
};

struct JobEntry {
  std::string cargo;
  int32_t reward = 0;
  std::string title;
};

struct LocationEntry {
  std::string name;  // "Harbour", "Quarry", "Farmland", "Sawmill", "Market", "Oilfield"
  std::string theme;  // which landmarks stand there
  Vec3 center;
  float yawDegrees = 0;  // the depot's orientation; its gate faces local -Z
  std::vector<Pose> startingPoints;
  Pose trailerMarker;
  Pose cargoZone;
  Vec3 cargoZoneSize;
  Pose finishZone;
  Vec3 finishZoneSize;
  Vec3 yardSize;  // the paved depot yard (x, z), centred on `center`
  std::vector<JobEntry> jobs;
  // The depot's gate on the road, in world space.
  Vec3 gate;
};

struct RoadNode {
  int id = 0;
  Vec3 position;
  std::string location;  // "" for a junction
};

struct RoadEdge {
  int from = 0, to = 0;
  std::vector<Vec3> points;  // polyline incl. both ends, y on the road surface
  float width = 9;
  float length() const;
};

// Things along a road: fuel stations, mud, fords, villages and woods.
struct RoadFeature {
  std::string kind;  // "fuel", "mud", "water", "village", "wood"
  std::string name;
  int road = 0;
  float at = 0.5f;   // fraction of the road's length
  float side = 0;    // metres right (+) or left (-) of the centre line
  float size = 30;   // length along the road (zones) or extent (villages, woods)
  Pose pose;         // worked out from the road
};

// A stand of trees away from the roads, always in view from afar.
struct ForestEntry {
  Vec2 at;
  float radius = 100;
  int trees = 30;
};

// The terrain's heights on a regular grid; one grid serves physics and drawing.
struct TerrainGrid {
  float minX = 0, minZ = 0, cell = 10;
  int columns = 0, rows = 0;
  std::vector<float> heights;  // rows x columns, z major
  float seaLevel = 0;
  float at(int column, int row) const { return heights[static_cast<size_t>(row) * columns + column]; }
  // Height on the triangle surface the physics uses (cells split from the
  // +x corner to the +z corner).
  float heightAt(float x, float z) const;
};

struct WorldTable {
  std::vector<LocationEntry> locations;
  std::vector<RoadNode> nodes;
  std::vector<RoadEdge> roads;
  std::vector<Pose> fuelStations;
  std::vector<RoadFeature> features;
  std::vector<ForestEntry> forests;
  std::shared_ptr<const TerrainGrid> terrain;

  const LocationEntry* location(std::string_view name) const;
  const RoadNode* node(int id) const;
  // Road path from a location's depot gate to another location's finish
  // zone, shortest by road; empty if none.
  std::vector<Vec3> route(std::string_view from, std::string_view to) const;
  // Length of the shortest road between two locations' gates (-1: none).
  float roadDistance(std::string_view from, std::string_view to) const;
  float terrainHeight(float x, float z) const;
  // Whether a point lies on a road's surface or a depot's yard.
  bool onRoad(Vec3 p, float margin = 0.5f) const;
  // Whether a point lies in a depot's paved yard.
  bool inYard(Vec3 p, float margin = 0) const;
};

const std::vector<TruckEntry>& fleetTable();      // data/fleet.json, parsed once
const FleetGauges& fleetGauges();                 // data/fleet.json "gauges"
const std::vector<SurfaceEntry>& surfaceTable();  // data/fleet.json "surfaces"
// A surface by name; an unknown name throws, naming it.
const SurfaceEntry& surfaceEntry(std::string_view name);
const std::vector<TrailerEntry>& trailerTable();  // data/trailers.json
const WorldTable& worldTable();                   // data/world.json (jobs inside)
// One entry by its number from 1; an unknown number throws, naming it.
const TruckEntry& truckEntry(int number);
const TrailerEntry& trailerEntry(int number);
// The jobs of a location that a trailer can carry (a job whose cargo has no
// model on the trailer would haul nothing); every job when the trailer is
// unknown or carries none of them (a test world of its own).
std::vector<JobEntry> jobsCarriedBy(const LocationEntry& location, int trailerNumber);

// The parsers behind the tables, for tests: each throws std::runtime_error
// "<file>: <entry>: <fault>" on a malformed or inconsistent table.
std::vector<TruckEntry> parseFleet(const std::string& jsonText, const std::string& file = "fleet.json");
struct FleetTable {
  std::vector<TruckEntry> trucks;
  FleetGauges gauges;
  std::vector<SurfaceEntry> surfaces;
};
FleetTable parseFleetTable(const std::string& jsonText, const std::string& file = "fleet.json");
std::vector<TrailerEntry> parseTrailers(const std::string& jsonText, const std::string& file = "trailers.json");
WorldTable parseWorld(const std::string& jsonText, const std::vector<TrailerEntry>& trailers,
                     const std::string& file = "world.json");
// Reads and checks every table of the data folder at once: the fleet, the
// trailers, the world, the economy, the home settings, the services and the
// tutorial; a world table already being read on startLoadingTables' worker is
// waited for. Start-up calls it before anything else, so a damaged table stops
// the game with its one message before any scene is built or any file written.
void loadAllTables();
// Begins reading the world table on a worker (once per process), so that
// start-up can do other things meanwhile; loadAllTables collects it.
void startLoadingTables();

}  // namespace ov::content
