#pragma once
// The tutorial drive's screen controller: the shared heads-up display with
// the tutorial's settings (10 km/h speed steps, a slow handbrake ramp,
// lights and mirrors that change only the icons, no reversing-light blink),
// the wheel-camera anchors of its own, its loading sequence and the two
// buttons that end the tutorial.
#include <string>

#include "platform/engine.h"
#include "run/DrivingScreen.h"

namespace ov {

class TruckTutorial : public DrivingScreen {
 public:
  TruckTutorial();

  // --- Scene data ------------------------------------------------------------
  Ref<SceneObject> LetsGo;                  // shown once the instructions are finished
  Ref<SceneObject> TempInstructionsHolder;  // the overlay holding the instruction panels
  Ref<SceneObject> Truck;                   // the tutorial truck
  Ref<SceneObject> OldWheelcamPos, WheelCameraPosition, TopCameraPosition, LeftSideCameraPosition,
      RightSideCameraPoition, FrontCameraPosition;
  float dragvalue = 0.011f;  // drag added per frame of the handbrake ramp

  void onCreate() override;
  void onFirstFrame() override;

  // The loading screen, the truck and camera set up, then the first instruction.
  Sequence StartingCo();
  // Waits about two seconds of game time, then loads the home scene.
  Sequence LoadGamePlaySceneCo();

  // The gas pedal's engine hint and fuel pop-up belong to the run alone.
  void OnGasPressedCheckIsEngineStart() override {}
  // Places the wheel-mode anchor on the tutorial's own view anchors.
  void FixedCamera(int number) override;
  // Coupling means nothing in the tutorial: a sequence that ends at once.
  void OnTrailerAttached() override;
  Sequence OnTrailerAttachedCo();

 protected:
  // "LoadingHome" and "LetsGo"; every other name goes to the shared display,
  // so the run's own names do nothing here.
  bool handleButton(const std::string& btnname) override;

 private:
  void prepareTruckAndCamera();
  void showFirstInstruction();
  void finishInstructions();
  void leaveForHome();
};

}  // namespace ov
