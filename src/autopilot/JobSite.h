#pragma once
// The places of one job as the job driver needs them: the cargo zone of the
// starting depot, the road route from the depot's gate to the destination's
// finish zone with its junctions, and the fuel stations. The autopilot knows
// no world table: the content layer, which reads it, sets the source that
// builds these for the run's chosen start and destination.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace ov {
class Engine;
}

namespace ov::autopilot {

struct JobSite {
  std::string from, to;         // location names, for messages
  std::optional<Vec3> cargoZone;  // the centre of the starting depot's "SelectCargo" zone
  std::vector<Vec3> route;      // from the depot's gate to the finish zone's centre, on the road
  std::vector<Vec3> junctions;  // road junctions (and depot gates) the route may pass
  std::vector<Vec3> fuelStations;
};

// Builds the job site of the current run, or nothing when it cannot (no job set).
using JobSiteSource = std::function<std::optional<JobSite>(Engine&)>;

void setJobSiteSource(Engine& engine, JobSiteSource source);
std::optional<JobSite> currentJobSite(Engine& engine);

}  // namespace ov::autopilot
