#pragma once
// The autopilot's view of the world table: the cargo zone, the road route,
// its junctions and the fuel stations of a job from one location to another.
#include <optional>
#include <string_view>

#include "autopilot/JobSite.h"
#include "content/tables/tables.h"

namespace ov {
class Engine;
}

namespace ov::content {

// Nothing when either location is unknown or no road joins them.
std::optional<autopilot::JobSite> jobSiteFor(const WorldTable& world, std::string_view from, std::string_view to);
// Sets the autopilot's job-site source: the run's chosen start and destination
// in the world table; the cargo zone only while the scene's "SelectCargo" zone waits.
void registerAutopilotSites(Engine& engine);

}  // namespace ov::content
