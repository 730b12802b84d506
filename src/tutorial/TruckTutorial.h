#pragma once
// The tutorial drive's screen controller: the shared heads-up display with
// the tutorial's settings (10 km/h speed steps, a slow handbrake ramp,
// lights and mirrors that change only the icons, no reversing-light blink)
// and the wheel-camera anchors of its own.
#include "platform/engine.h"
#include "run/DrivingScreen.h"

namespace ov {

class TruckTutorial : public DrivingScreen {
 public:
  TruckTutorial();

  // --- Scene data ------------------------------------------------------------
  Ref<SceneObject> Truck;  // the tutorial truck
  Ref<SceneObject> OldWheelcamPos, WheelCameraPosition, TopCameraPosition, LeftSideCameraPosition,
      RightSideCameraPoition, FrontCameraPosition;
  float dragvalue = 0.011f;  // drag added per frame of the handbrake ramp

  bool isTutorialScreen() const override { return true; }
  void onCreate() override;

  // Places the wheel-mode anchor on the tutorial's own view anchors.
  void FixedCamera(int number) override;
  // Coupling means nothing in the tutorial: a sequence that ends at once.
  void OnTrailerAttached() override;
  Sequence OnTrailerAttachedCo();
};

}  // namespace ov
