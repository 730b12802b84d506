/*
 * Derives the blink state from the vehicle's indicator mode and timer, then applies it to the
 * dashboard lamps and to the truck's light groups, so both change together.
 */
#include "vehicle/TruckDashboardDisplay.h"

#include "state/PrefKeys.h"
#include "vehicle/TruckVehicleController.h"

namespace ov {

void TruckDashboardDisplay::updateIndicators(VehicleController& vehicle) {
  float alpha = engine().prefs().getFloat(pref::kTransparency);
  const Color yellow(1, 0.92f, 0.016f, alpha), white(1, 1, 1, alpha);
  IndicatorsOn mode = vehicle.indicatorsOn;
  // At timer 0.3 in Left mode the left lamp is yellow and the right white; at 0.7 both are white.
  bool lit = vehicle.indicatorTimer < 0.5f;
  bool left = lit && (mode == IndicatorsOn::Left || mode == IndicatorsOn::All);
  bool right = lit && (mode == IndicatorsOn::Right || mode == IndicatorsOn::All);
  bool hazard = lit && mode == IndicatorsOn::All;
  leftIndicator->color = left ? yellow : white;
  rightIndicator->color = right ? yellow : white;
  if (HazardLight) HazardLight->color = hazard ? yellow : white;
  // Only the game's own truck class has light groups; for another vehicle just the lamps change.
  if (auto* truck = dynamic_cast<TruckVehicleController*>(&vehicle)) {
    truck->LeftIndicatorHolder->setActive(left);
    truck->RightIndicatorHolder->setActive(right);
  }
}

}  // namespace ov
