#pragma once
// Whether the player is driving right now: the keys the vehicle system reads
// for pedals, steering and handbrake, or the on-screen controls (which the
// touch, steering-wheel, tilt and gamepad inputs all feed). Tilt steering
// alone does not count: it follows the resting pointer.
namespace ov {
class Engine;
}

namespace ov::autopilot {

bool playerIsDriving(Engine& engine);

}  // namespace ov::autopilot
