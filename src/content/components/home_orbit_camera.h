#pragma once
// The showroom cameras of the home scene: circles a point at a distance and
// height, turning by itself; with `dragToLook` a pointer drag over empty
// screen (not over a panel) turns it as well.
#include "platform/engine.h"

namespace ov::content {

class HomeOrbitCamera : public Component {
 public:
  Vec3 target{0, 1.6f, 0};
  float distance = 13;
  float height = 3.2f;
  float yawDegrees = 35;       // where it starts, about +Y from +Z
  float degreesPerSecond = 6;  // scaled time
  bool dragToLook = false;
  float dragDegreesPerPixel = 0.25f;

  void onEnable() override { place(); }
  void onFrame() override;

 private:
  void place();
  bool dragging_ = false;
  float lastX_ = 0;
};

}  // namespace ov::content
