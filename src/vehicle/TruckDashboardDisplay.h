#pragma once
// The driving screen's dashboard with the game's indicator timing: the three
// lamps and the truck's indicator light groups blink half a second on, half
// a second off, in the screen's transparency.
#include "platform/vehicle.h"

namespace ov {

class TruckDashboardDisplay : public VehicleDashboardDisplay {
 protected:
  void updateIndicators(VehicleController& vehicle) override;
};

}  // namespace ov
