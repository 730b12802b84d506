#pragma once
// The run's own panels on top of the shared heads-up display: gold and the
// pause button, the minimap with its big map, the job cargo choice, the mode
// choice, pause with its two sections and the key list, job complete, game
// over, the fuel pop-up and its result message, and the parking fill.
#include <memory>
#include <string>
#include <vector>

#include "content/hud_driving.h"
#include "content/tables.h"

namespace ov {
class PlayController;
}

namespace ov::content {

struct RunPanels {
  SceneObject* miniMapBase = nullptr;
  std::vector<SceneObject*> jobEntries;
};

// Builds the panels under the display's canvas and wires them into `run`.
// `start` gives the job entries; `world` the big map's location markers.
RunPanels buildRunPanels(Engine& e, PlayController& run, DrivingHud& hud, const LocationEntry& start,
                         const WorldTable& world, std::shared_ptr<RenderTexture> miniMap);

}  // namespace ov::content
