#pragma once
// The icon set of the look kit, drawn from shapes into a Dear ImGui draw
// list: arrows, indicators and hazard triangle, seat belt, fuel, engine,
// horn, lights, pedals, steering wheel, camera, map and the parts of a dial.
// Dial parts read `amount` (0..1) as a position on a 240-degree dial.
#include <string>

#include <imgui.h>

#include "platform/ui.h"

namespace ov::app {

// Draws the icon `name` centred in `r`. False for an unknown name (the caller
// then draws a visible placeholder).
bool drawIconShape(ImDrawList& list, const std::string& name, const Rect& r, ImU32 color, float amount, ImFont* font);

// The screen angle (radians, clockwise from +x, y down) of a dial position.
float dialAngle(float amount);

}  // namespace ov::app
