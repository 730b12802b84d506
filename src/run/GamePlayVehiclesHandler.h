#pragma once
// Spawns the run's truck at a random starting point of the chosen location,
// points the vehicle camera, the sky and the minimap at it.
#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace ov {

class GamePlayVehiclesHandler : public Component {
 public:
  Ref<SceneObject> StartingPoint;  // one child per location, each with a ToggleStartingPoint
  Ref<SceneObject> Vehicle;        // the spawned truck
  int32_t CurrentVehicle = 0;      // the truck number, from 1
  std::vector<float> Vehicle_Y_Diff;  // height offset per truck index

  void SetUpVehicle();
};

}  // namespace ov
