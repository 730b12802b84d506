#pragma once
// The run's markers laid out from a world table: per location the starting
// points (with their ToggleStartingPoint), the trailer's marker, the finish
// zone (hidden, tagged "FinishPoint") and the "SelectCargo" zone; the fuel
// stations ("RefillPetrol") and the mud and water patches of the roads.
#include "content/tables.h"
#include "platform/engine.h"

namespace ov::content {

struct RunMarkers {
  Ref<SceneObject> StartingPoint, CargoTrailerPositions, FinishPoints;
};

RunMarkers buildRunMarkers(Engine& e, SceneObject& parent, const WorldSpec& world);

// A trigger box with a flat pad that shows where it is.
SceneObject& triggerZone(Engine& e, Transform& parent, const std::string& name, const std::string& tag, Pose pose,
                         Vec3 size, Color color);

}  // namespace ov::content
