#pragma once
// Desktop glue for the platform services: links open through xdg-open, the
// shared text goes to the SDL clipboard.
namespace ov {
class Engine;
}

namespace ov::app {

// Call after SDL's video system has started (the clipboard needs it).
void installDesktopServices(Engine& engine);

}  // namespace ov::app
