#pragma once
// The truck and trailer resources and the physics layers they live on.
namespace ov {
class Engine;
}

namespace ov::content {

inline constexpr const char* kTruckResource = "Vehicles/Vehicle (1)";
inline constexpr const char* kTrailerResource = "Trailers/Trailer1";
inline constexpr int kVehiclesLayer = 8;

// Names the game's physics layers.
void defineLayers(Engine& engine);
void registerVehicleResources(Engine& engine);

}  // namespace ov::content
