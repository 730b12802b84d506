#pragma once
// The looks of the fleet's trucks and trailers, from the fleet and trailer
// tables: one merged body mesh per vehicle and a tyre-and-rim model per
// wheel. The display models (home scene) have no physics or controllers; the
// drivable resources add those around the same body.
#include <string>
#include <vector>

#include "content/tables/tables.h"

namespace ov {
class Engine;
class SceneObject;
class Transform;
}  // namespace ov

namespace ov::content {

struct AxleLayout {
  float z;
  bool steering;
};

// Where a truck's wheels and parts sit, from its table entry.
struct TruckLayout {
  float wheelRadius = 0.5f;
  float mountHeight = 0.8f;  // wheel collider mount above the truck's origin
  float halfTrack = 1.05f;
  float front = 3.3f, rear = -3.3f;  // bumper and tail along z
  float cabBack = 1.3f;              // where the cab ends towards the rear
  std::vector<AxleLayout> axles;
};
TruckLayout truckLayout(const TruckEntry& truck);

// Where a trailer's wheels and load sit.
struct TrailerLayout {
  float wheelRadius = 0.5f;
  float mountHeight = 0.8f;
  float halfTrack = 1.05f;
  std::vector<float> axleZ;
  Vec3 loadCenter;    // the centre of the load bed's top surface
  float deckLength = 10;
};
TrailerLayout trailerLayout(const TrailerEntry& trailer);

// The merged body of a truck or a trailer under `root` (child "Body").
void addTruckBody(Engine& e, SceneObject& root, const TruckEntry& truck);
void addTrailerBody(Engine& e, SceneObject& root, const TrailerEntry& trailer);
// A wheel's visible tyre with its rim and hub, centred on `at` (its pivot).
SceneObject& addWheelModel(Engine& e, Transform& parent, const std::string& name, Vec3 at, float radius, bool left);

// Display-only models (active, at the origin): "Truck Model (n)", "Trailer Model (n)".
SceneObject& buildTruckModel(Engine& e, int number);
SceneObject& buildTrailerModel(Engine& e, int number);

}  // namespace ov::content
