#pragma once
// An endless scale shake of the component's own element.
#include "platform/engine.h"
#include "platform/tween.h"

namespace ov {

class Shake : public Component {
 public:
  float ShakeDuration = 1;
  float ShakeStrength = 1;
  float ShakeRandomnes = 90;  // degrees
  int ShakeVibration = 10;
  bool ShakeFade = false;

  void onCreate() override;
  void onEnable() override;

 private:
  TweenHandle shake_;
};

}  // namespace ov
