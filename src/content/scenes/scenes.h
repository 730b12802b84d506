#pragma once
// One registration function per scene or resource family of the build.
#include <cstdint>
#include <string>

#include "boot/SceneNames.h"

namespace ov {
class Engine;
}

namespace ov::content {

inline constexpr const char* kEmptySceneName = "Empty";
void registerEmptyScene(Engine& engine);

// The build's first scene, holding the GameController.
inline constexpr const char* kBootSceneName = scenes::kBoot;
void registerBootScene(Engine& engine);
// The first-run gold from the economy table in the data folder.
std::string economyTablePath();
int32_t parseFirstRunGold(const std::string& jsonText);
int32_t firstRunGold();
// A GameController as the build ships it: a new save starts with `gold`, and
// every save read is matched to the fleet table.
void addGameController(Engine& engine, int32_t gold);

// The tutorial drive on its practice ground.
inline constexpr const char* kTutorialSceneName = scenes::kPlayTutorial;
void registerTutorialScene(Engine& engine);

// Free driving in the open world from a depot of the player's choice.
inline constexpr const char* kFreeDriveSceneName = "FreeDrive";
void registerFreeDriveScene(Engine& engine);

// The driving scene: a run of a job in the world.
inline constexpr const char* kPlayModeSceneName = scenes::kPlayMode;
void registerPlayModeScene(Engine& engine);

// The home scene: the showroom, the intro and the home menus.
inline constexpr const char* kHomeSceneName = scenes::kGamePlay;
void registerHomeScene(Engine& engine);
// Starts making the home scene's sounds in the background (the boot scene
// calls it, so the first home load does not wait for them).
void prewarmHomeAssets();

}  // namespace ov::content
