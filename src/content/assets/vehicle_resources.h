#pragma once
// The drivable trucks "Vehicles/Vehicle (n)" and the trailers
// "Trailers/Trailer<n>", built from the fleet and trailer tables, and the
// physics layers they live on.
#include <string>

#include "content/kit/layers.h"

namespace ov {
class Engine;
class SceneObject;
}  // namespace ov

namespace ov::content {

inline constexpr const char* kTruckResource = "Vehicles/Vehicle (1)";
inline constexpr const char* kTrailerResource = "Trailers/Trailer1";
inline constexpr int kVehiclesLayer = layers::kVehicles;

std::string truckResource(int number);    // "Vehicles/Vehicle (n)"
std::string trailerResource(int number);  // "Trailers/Trailer<n>"

// Names the game's physics layers and which of them meet.
void defineLayers(Engine& engine);
void registerVehicleResources(Engine& engine);

// The builders behind the resources (a truck or trailer in the scene, active).
SceneObject& buildTruck(Engine& engine, int number);
SceneObject& buildTrailer(Engine& engine, int number);

}  // namespace ov::content
