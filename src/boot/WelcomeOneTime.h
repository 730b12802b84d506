#pragma once
// A plain start-up screen: after a fixed wait it opens the tutorial while it
// is still due, otherwise the home scene.
#include "platform/engine.h"

namespace ov {

class WelcomeOneTime : public Component {
 public:
  float waittime = 7;  // seconds of real time (scene data may change it)

  void onCreate() override;

 private:
  Sequence LoadSceneCo();
};

}  // namespace ov
