#pragma once
// One registration function per scene or resource family of the build.
#include <cstdint>
#include <string>

namespace ov {
class Engine;
}

namespace ov::content {

inline constexpr const char* kEmptySceneName = "Empty";
void registerEmptyScene(Engine& engine);

// The build's first scene, holding the GameController.
inline constexpr const char* kBootSceneName = "Boot";
void registerBootScene(Engine& engine);
// The first-run gold from the economy table in the data folder.
std::string economyTablePath();
int32_t parseFirstRunGold(const std::string& jsonText);
int32_t firstRunGold();

// A test yard to drive the first truck and couple the first trailer.
inline constexpr const char* kYardSceneName = "Yard";
void registerYardScene(Engine& engine);

}  // namespace ov::content
