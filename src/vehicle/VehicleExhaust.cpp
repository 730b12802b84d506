/*
 * Brings each smoke emitter in line with the engine after every frame, playing or stopping it and
 * setting its particle cap from the throttle.
 */
#include "vehicle/VehicleExhaust.h"

namespace ov {

namespace {
constexpr float kLoadedThrottle = 0.35f;
constexpr int kLoadedParticles = 20;
constexpr int kIdleParticles = 2;
}  // namespace

void VehicleExhaust::onCreate() { carController.reset(getInParent<VehicleController>()); }

void VehicleExhaust::onAfterFrame() {
  VehicleController& car = *carController;
  if (car.engineRunning) {
    // The threshold is inclusive: throttle 0.35 gives a cap of 20, 0.34 gives 2.
    int count = car.throttleInput() >= kLoadedThrottle ? kLoadedParticles : kIdleParticles;
    for (auto& smoke : SmokeParticle) {
      if (!smoke->isPlaying()) smoke->play();
      smoke->maxParticles = count;
    }
  } else {
    for (auto& smoke : SmokeParticle)
      if (smoke->isPlaying()) smoke->stop();
  }
}

}  // namespace ov
