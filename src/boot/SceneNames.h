#pragma once
// The names every scene change uses. Comparisons are exact.
namespace ov::scenes {

inline constexpr const char* kBoot = "Boot";          // the build's first scene
inline constexpr const char* kWelcome = "Welcome";    // holds WelcomeOneTime
inline constexpr const char* kPlayTutorial = "PlayTutorial";
inline constexpr const char* kGamePlay = "GamePlay";  // the home scene
inline constexpr const char* kPlayMode = "PlayMode";  // the driving scene

}  // namespace ov::scenes
