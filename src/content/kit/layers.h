#pragma once
// The physics layers of the game, named in one place.
namespace ov::content::layers {

inline constexpr int kDefault = 0;
inline constexpr int kVehicles = 8;       // trucks and coupled trailers: "Vehicles"
inline constexpr int kMiniMap = 12;       // route pieces drawn by the minimap only: "MiniMap"
inline constexpr int kMiniMapProbe = 13;  // the truck's probes that pass route pieces: "MiniMapProbe"

}  // namespace ov::content::layers
