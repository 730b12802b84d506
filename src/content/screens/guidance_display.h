#pragma once
// The run's route guidance on the display and in the world: the plate with
// "GuidanceText" over the speedometer, the beacon over the next goal and the
// pieces that lay the way on the minimap, wired into a RouteGuidance that
// plans on the world table's roads.
#include "platform/object.h"
#include "world/RoutePlanner.h"

namespace ov {
class Engine;
class RouteGuidance;
}

namespace ov::content {

struct WorldTable;

// The world table's roads, junctions and depot yards as the planner's graph.
RoadGraph roadGraphOf(const WorldTable& world);

// Builds the run's guidance; `markers` holds the run's cargo and finish zones.
// Call before the play panel's transparency control, so the text follows it.
RouteGuidance& buildRouteGuidance(Engine& engine, SceneObject& playPanel, SceneObject& markers,
                                  const WorldTable& world);

}  // namespace ov::content
