/*
 * Turns the world table into the job site the autopilot drives by, and registers a source that
 * builds it afresh on each request from the start and destination set at that moment.
 */
#include "content/assets/autopilot_sites.h"

#include "platform/engine.h"
#include "state/GameController.h"

namespace ov::content {

std::optional<autopilot::JobSite> jobSiteFor(const WorldTable& world, std::string_view from, std::string_view to) {
  const LocationEntry* start = world.location(from);
  if (!start || !world.location(to)) return std::nullopt;
  autopilot::JobSite site;
  site.from = std::string(from);
  site.to = std::string(to);
  site.route = world.route(from, to);
  if (site.route.empty()) return std::nullopt;
  site.cargoZone = start->cargoZone.position;
  // Takes every node of the world, not just those on this route.
  for (const auto& node : world.nodes) site.junctions.push_back(node.position);
  for (const auto& station : world.fuelStations) site.fuelStations.push_back(station.position);
  return site;
}

void registerAutopilotSites(Engine& engine) {
  autopilot::setJobSiteSource(engine, [](Engine& e) -> std::optional<autopilot::JobSite> {
    auto site = jobSiteFor(worldTable(), GameController::StartingLocation, GameController::DestinationLocation);
    if (!site) return site;
    // A run that has had its cargo choice (or skips it on a restart) has no zone waiting.
    bool waiting = false;
    // One active zone is enough; with none, only the cargo zone is cleared, and the route and
    // stations stay.
    for (SceneObject* zone : e.findAllWithTag("SelectCargo")) waiting = waiting || zone->activeInHierarchy();
    if (!waiting) site->cargoZone.reset();
    return site;
  });
}

}  // namespace ov::content
