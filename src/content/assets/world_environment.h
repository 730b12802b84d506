#pragma once
// The open world "GamePlay/Environment" from the world table: the terrain
// (one height grid for physics and drawing), the sea, the roads, the six
// depots with their landmarks, fuel stations, mud, fords, villages shown
// near the truck and woods loaded near it ("GamePlay/<wood>").
namespace ov {
class Engine;
class SceneObject;
}  // namespace ov

namespace ov::content {

inline constexpr const char* kEnvironmentResource = "GamePlay/Environment";

SceneObject& buildEnvironment(Engine& engine);
// The environment, the woods, and the minimap routes between every two locations.
void registerWorldResources(Engine& engine);

}  // namespace ov::content
