#pragma once
// The run's markers laid out from a world table other than the shipped one
// (a test's small world): per location the starting points (with their
// ToggleStartingPoint), the trailer's marker, the finish zone (hidden, tagged
// "FinishPoint") and the "SelectCargo" zone.
#include "content/tables/tables.h"
#include "platform/engine.h"

namespace ov::content {

struct RunMarkers {
  Ref<SceneObject> StartingPoint, CargoTrailerPositions, FinishPoints;
};

RunMarkers buildRunMarkers(Engine& e, SceneObject& parent, const WorldTable& world);

}  // namespace ov::content
