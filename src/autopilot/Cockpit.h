#pragma once
// The buttons of the driving screen the autopilot presses: the gears, the
// seat belt, the engine and the fuel refill. Every heads-up-display button
// passes its name to the driving screen, and so does the autopilot; where a
// scene has no driving screen (a bare test ground), the gear and engine fall
// back to the effect their buttons have on the vehicle controller.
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
  // The name each button passes to the driving screen.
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
  // Presses the named button; false when the scene has no driving screen.
  bool click(CockpitButton button);
  bool present() const;
  Engine& engine_;
};

}  // namespace ov::autopilot
