#pragma once
// The minimap's job routes "MiniMap/<A>/To<B>" for every ordered pair of
// locations, made from the shortest road between them, and the big map's
// location markers.
#include <string>
#include <vector>

#include "platform/object.h"

namespace ov {
class Engine;
}

namespace ov::content {

inline constexpr float kRoutePieceLength = 20;  // metres of road per route piece

std::string miniMapRoutePath(const std::string& from, const std::string& to);  // "MiniMap/A/ToB"
void registerMiniMapRoutes(Engine& engine);

// One marker per location on the big minimap element `bigMap`, named after
// the location, with a child "Text"; hidden until the run marks start and
// finish. Placed where the location lies in the world.
std::vector<Ref<SceneObject>> buildMiniMapBigLocations(Engine& engine, SceneObject& bigMap);

}  // namespace ov::content
