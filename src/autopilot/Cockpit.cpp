#include "autopilot/Cockpit.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace ov::autopilot {

HudCockpit::HudCockpit(Engine& engine) : engine_(engine) {}

bool HudCockpit::present(CockpitButton button) const {
  auto* o = engine_.findIncludingInactive(names.at(button));
  return o && o->get<Button>();
}

bool HudCockpit::click(CockpitButton button) {
  if (!present(button)) return false;
  return UiSystem::of(engine_).clickButton(names.at(button)).ok;
}

bool HudCockpit::selectGear(VehicleController& vehicle, bool reverse) {
  if (present(reverse ? CockpitButton::Reverse : CockpitButton::Drive))
    return click(reverse ? CockpitButton::Reverse : CockpitButton::Drive);
  // No gear buttons in this scene: what the buttons do to the controller.
  vehicle.direction = reverse ? -1 : 1;
  vehicle.canGoReverseNow = reverse;
  return true;
}

bool HudCockpit::fastenSeatBelt() { return click(CockpitButton::SeatBelt); }

bool HudCockpit::startEngine(VehicleController& vehicle) {
  if (vehicle.engineRunning) return true;
  if (present(CockpitButton::Engine)) return click(CockpitButton::Engine);
  vehicle.StartEngine();
  return true;
}

bool HudCockpit::refuel() { return click(CockpitButton::Refuel); }

}  // namespace ov::autopilot
