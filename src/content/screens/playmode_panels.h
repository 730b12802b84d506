#pragma once
// The run's own panels on top of the shared heads-up display, from
// data/ui/run_play.json and run_panels.json: gold and the pause button, the
// minimap with its big map, the fuel pop-up and its result message, the
// parking fill, the job cargo choice, the mode choice, pause with its two
// sections and the key list, job complete and game over. The fuel lamp and
// gauge on the display's status are built here.
#include <memory>
#include <string>
#include <vector>

#include "content/kit/layout.h"
#include "content/screens/hud_driving.h"
#include "content/tables/tables.h"

namespace ov {
class PlayController;
}

namespace ov::content {

struct RunPanels {
  SceneObject* miniMapBase = nullptr;
  std::vector<SceneObject*> jobEntries;
};

// The run's elements on the play panel: the fuel pop-up, gold, pause, the minimap.
inline constexpr const char* kRunPlayLayout = "run_play.json";
// Over the display: the fuel message, the big map, the parking fill, the
// cargo choice, difficulty, pause, complete and game-over panels.
inline constexpr const char* kRunPanelsLayout = "run_panels.json";

// PlayController's operations and panel fields by the names run_panels.json uses.
void publishRunTargets(LayoutTargets& targets, PlayController& run);
// The run layouts' own kinds: the minimap ("miniMapView"), the big map's
// locations ("mapLocations"), the job list of the start ("jobList") and the
// list of the display's keys ("keyList").
LayoutKinds runLayoutKinds(PlayController& run, const LocationEntry& start, const WorldTable& world,
                           SceneObject& playPanel, std::shared_ptr<RenderTexture> miniMap, RunPanels& out);

// Builds the fuel lamps on the display's status, then run_play.json on the
// play panel and run_panels.json over the display, and wires them into `run`.
// `start` gives the job entries; `world` the big map's location markers.
RunPanels buildRunPanels(Engine& e, PlayController& run, DrivingHud& hud, const LocationEntry& start,
                         const WorldTable& world, std::shared_ptr<RenderTexture> miniMap);

}  // namespace ov::content
