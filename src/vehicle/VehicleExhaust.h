#pragma once
// Exhaust smoke that follows the engine: thick under load, thin at idle,
// none with the engine off.
#include <vector>

#include "platform/render.h"
#include "platform/vehicle.h"

namespace ov {

class VehicleExhaust : public Component {
 public:
  std::vector<Ref<ParticleSystem>> SmokeParticle;
  Ref<VehicleController> carController;

  void onCreate() override;
  void onAfterFrame() override;
};

}  // namespace ov
