#pragma once
// The test yard's keyboard extras for the driving controls that the run's
// screen gives on its buttons: R toggles reverse, H the headlights, Z / X / C
// the left indicator, the hazard lights and the right indicator.
#include "platform/engine.h"

namespace ov::content {

class YardDriver : public Component {
 public:
  void onFrame() override;

 private:
  void toggleReverse();
  void toggleIndicator(int mode);
};

}  // namespace ov::content
