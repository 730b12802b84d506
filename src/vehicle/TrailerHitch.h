#pragma once
// What the vehicle layer and the trailer need of the truck's own run
// component (the run's TruckPlayer): where each trailer type couples, the
// camera settings after a coupling.
#include <cstdint>

#include "platform/engine.h"

namespace ov {

class TrailerHitch : public Component {
 public:
  // The coupling position of trailer `trailerNumber` (counted from 1) under the truck.
  virtual Transform& couplingPosition(int32_t trailerNumber) const = 0;
  // The chase camera's distance and height for the current trailer type.
  virtual void CameraConfig() = 0;
};

}  // namespace ov
