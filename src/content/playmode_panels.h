#pragma once
// The run's own panels on top of the shared heads-up display: gold and the
// pause button, the minimap with its big map, the fuel pop-up and its result
// message, and the parking fill; and from data/ui/run_panels.json the job
// cargo choice, the mode choice, pause with its two sections and the key
// list, job complete and game over.
#include <memory>
#include <string>
#include <vector>

#include "content/hud_driving.h"
#include "content/layout.h"
#include "content/tables.h"

namespace ov {
class PlayController;
}

namespace ov::content {

struct RunPanels {
  SceneObject* miniMapBase = nullptr;
  std::vector<SceneObject*> jobEntries;
};

// The cargo choice, difficulty, pause, complete and game-over panels.
inline constexpr const char* kRunPanelsLayout = "run_panels.json";

// PlayController's operations and panel fields by the names run_panels.json uses.
void publishRunTargets(LayoutTargets& targets, PlayController& run);
// The run layout's own kinds: the job list of the start ("jobList") and the
// list of the display's keys ("keyList").
LayoutKinds runLayoutKinds(PlayController& run, const LocationEntry& start, SceneObject& playPanel, RunPanels& out);

// Builds the panels under the display's canvas and wires them into `run`:
// the play panel's extras, the fuel pop-up and the big map here, the rest
// from data/ui/run_panels.json.
// `start` gives the job entries; `world` the big map's location markers.
RunPanels buildRunPanels(Engine& e, PlayController& run, DrivingHud& hud, const LocationEntry& start,
                         const WorldTable& world, std::shared_ptr<RenderTexture> miniMap);

}  // namespace ov::content
