#include "autopilot/PlayerInput.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/vehicle.h"

namespace ov::autopilot {

bool playerIsDriving(Engine& engine) {
  const Input& in = engine.input();
  for (const char* key : {"W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space"})
    if (in.keyHeld(key)) return true;
  // Dead zones are applied where the pad is read, so any value left is the player's.
  const GamepadState& pad = in.gamepad();
  if (pad.connected && (pad.gas > 0 || pad.brake > 0 || std::fabs(pad.steer) > 0.05f)) return true;
  auto* system = engine.system<VehicleSystem>();
  if (!system || !system->mobileControllerEnabled) return false;
  const MobileInputs& m = system->mobile;
  if (m.gas > 0 || m.brake > 0 || m.handbrake > 0) return true;
  // Tilt steering follows the pointer wherever it rests, so it is no sign of a driver.
  return system->mobileController != MobileController::Gyro && std::fabs(m.steer) > 0.05f;
}

}  // namespace ov::autopilot
