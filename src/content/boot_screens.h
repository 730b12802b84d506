#pragma once
// The boot scene's screens: the about-us panel with its lines and the
// continue button, the loading panel with its caption, and GameLoading wired
// to them.
namespace ov {
class Engine;
class GameLoading;
}

namespace ov::content {

GameLoading& addBootScreens(Engine& engine);

}  // namespace ov::content
