#pragma once
// The vehicle camera with the game's viewing distance: its far clip comes
// from the camera-distance setting.
#include "platform/vehicle.h"

namespace ov {

class TruckVehicleCamera : public VehicleCamera {
 protected:
  void onCameraCreate() override;
};

}  // namespace ov
