#pragma once
// The F3 debug overlay: frame time, what the renderer drew, the scene tree
// with each object's components, and the preference store.
#include "app/world_renderer.h"
#include "platform/engine.h"

namespace ov::app {

struct DebugFigures {
  float meanFrameMs = 0;
  float worstFrameMs = 0;
  WorldStats world;
};

// Adds the overlay's window to the current Dear ImGui frame.
void drawDebugOverlay(Engine& engine, const DebugFigures& figures);

}  // namespace ov::app
