#pragma once
// The run's markers in the world, one child per location named after it:
// StartingPoint/<loc> (a ToggleStartingPoint over inactive starting points,
// each with a start marker as first child, and the depot's "SelectCargo"
// zone, live only while the location is the run's start),
// CargoTrailerPositions/<loc> (where the trailer waits) and FinishPoints/<loc>
// (an inactive destination with a ToggleFinishPoint over its finish zone,
// tagged "FinishPoint").
#include "platform/object.h"

namespace ov {
class Engine;
}

namespace ov::content {

struct WorldMarkers {
  Ref<SceneObject> StartingPoint, CargoTrailerPositions, FinishPoints;
};

WorldMarkers buildWorldMarkers(Engine& engine, SceneObject& parent);

}  // namespace ov::content
