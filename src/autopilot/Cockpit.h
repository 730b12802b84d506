#pragma once
// The buttons of the driving screen the autopilot presses: the gears, the
// seat belt, the engine and the fuel refill. The heads-up display's buttons
// are clicked by name through the interface system, as a player's click;
// where a scene has no such button (a bare test ground), the gear and engine
// fall back to the effect the button has on the vehicle controller.
#include <map>
#include <string>

#include "platform/vehicle.h"

namespace ov::autopilot {

enum class CockpitButton { Drive, Reverse, SeatBelt, Engine, Refuel };

class Cockpit {
 public:
  virtual ~Cockpit() = default;
  // Each returns whether the press reached a button (or its fallback).
  virtual bool selectGear(VehicleController& vehicle, bool reverse) = 0;
  virtual bool fastenSeatBelt() = 0;
  virtual bool startEngine(VehicleController& vehicle) = 0;
  virtual bool refuel() = 0;
};

class HudCockpit : public Cockpit {
 public:
  explicit HudCockpit(Engine& engine);
  // The object name (or path) of each button; the run's screen may rename them.
  std::map<CockpitButton, std::string> names{{CockpitButton::Drive, "Drive"},
                                             {CockpitButton::Reverse, "Reverse"},
                                             {CockpitButton::SeatBelt, "SeatBelt"},
                                             {CockpitButton::Engine, "EngineStartOrStop"},
                                             {CockpitButton::Refuel, "RefillFuelTank"}};

  bool selectGear(VehicleController& vehicle, bool reverse) override;
  bool fastenSeatBelt() override;
  bool startEngine(VehicleController& vehicle) override;
  bool refuel() override;

 private:
  // Clicks the named button; false when the scene has none that takes clicks.
  bool click(CockpitButton button);
  // Whether the scene has the button at all (active or not).
  bool present(CockpitButton button) const;
  Engine& engine_;
};

}  // namespace ov::autopilot
