#pragma once
// Stand-ins for the shared world resources the driving scene loads, used only
// while the build registers none of its own: "GamePlay/Environment" (the
// terrain, roads and depot yards of a world table) and the minimap routes
// "MiniMap/<A>/To<B>" (the road path as a strip only the minimap draws).
#include "content/tables.h"
#include "platform/engine.h"

namespace ov::content {

void registerMissingRunResources(Engine& e, const WorldSpec& world);

}  // namespace ov::content
