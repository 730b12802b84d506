#pragma once
// The test yard's keyboard extras for the driving controls that the run's
// screen gives on its buttons: R toggles reverse, H the headlights, Z / X / C
// the left indicator, the hazard lights and the right indicator. It also
// tops up the current truck's tank when the yard opens.
#include "platform/engine.h"

namespace ov::content {

class YardControls : public Component {
 public:
  float fuel = 62;  // the level the yard tops the tank up to

  void onCreate() override;
  void onFrame() override;

 private:
  void toggleReverse();
  void toggleIndicator(int mode);
};

}  // namespace ov::content
