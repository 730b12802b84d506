/*
 * Presses go by name to whichever driving screen is enabled at that moment, looked up anew each
 * time. Without one, gear and engine act on the controller directly, while seat belt and refuel
 * report false.
 */
#include "autopilot/Cockpit.h"

#include "platform/engine.h"
#include "run/DrivingScreen.h"

namespace ov::autopilot {

HudCockpit::HudCockpit(Engine& engine) : engine_(engine) {}

bool HudCockpit::present() const { return engine_.firstEnabledOfType<DrivingScreen>() != nullptr; }

bool HudCockpit::click(CockpitButton button) {
  auto* screen = engine_.firstEnabledOfType<DrivingScreen>();
  if (!screen) return false;
  screen->OnBtnClick(names.at(button));
  return true;
}

bool HudCockpit::selectGear(VehicleController& vehicle, bool reverse) {
  if (present())
    return click(reverse ? CockpitButton::Reverse : CockpitButton::Drive);
  // No gear buttons in this scene: what the buttons do to the controller.
  vehicle.direction = reverse ? -1 : 1;
  // Autopilot::readyToMove() checks this as well as direction, so without it a reverse drive would
  // never start.
  vehicle.canGoReverseNow = reverse;
  return true;
}

bool HudCockpit::fastenSeatBelt() { return click(CockpitButton::SeatBelt); }

bool HudCockpit::startEngine(VehicleController& vehicle) {
  // Returns before any press, so a running engine is left alone.
  if (vehicle.engineRunning) return true;
  if (present()) return click(CockpitButton::Engine);
  vehicle.StartEngine();
  return true;
}

bool HudCockpit::refuel() { return click(CockpitButton::Refuel); }

}  // namespace ov::autopilot
