#pragma once
// The boot scene's screens (data/ui/boot.json): the about-us panel with its
// lines and the continue button, the loading panel with its caption, and
// GameLoading wired to them.
namespace ov {
class Engine;
class GameLoading;
}

namespace ov::content {

class LayoutTargets;

inline constexpr const char* kBootLayout = "boot.json";

// GameLoading's fields and operations by the names boot.json uses.
void publishBootTargets(LayoutTargets& targets, GameLoading& controller);

GameLoading& addBootScreens(Engine& engine);

}  // namespace ov::content
