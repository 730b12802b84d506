#pragma once
// A notification that drops in when enabled, stays for a while of real time
// and leaves by itself, ending by deactivating its own object.
#include "platform/engine.h"
#include "platform/sequence.h"
#include "platform/ui.h"

namespace ov {

class PopUpTransition : public Component {
 public:
  float PopUpTime = 2;  // seconds of real time it stays down
  float Xpos = 0;       // the horizontal anchored position it keeps throughout

  void onEnable() override;
  // Deactivates the notification's object.
  void OffPopUp();

 private:
  Sequence TransitionCo();
  RectTransform& rect() const;
};

}  // namespace ov
