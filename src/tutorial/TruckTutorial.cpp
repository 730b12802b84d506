#include "tutorial/TruckTutorial.h"

namespace ov {

TruckTutorial::TruckTutorial() {
  settings.speedStep = 10;
  settings.speedChangeStepMax = 5;
  settings.speedStepCounterMax = 6;
  settings.switchesTruckLights = false;
  settings.switchesTruckMirrors = false;
  settings.blinksReverseLight = false;
  settings.setsNearClip = true;
}

void TruckTutorial::onCreate() {
  DrivingScreen::onCreate();
  settings.handBrakeDragStep = dragvalue;
}

void TruckTutorial::FixedCamera(int number) {
  const Ref<SceneObject>* anchor = nullptr;
  switch (number) {
    case 3: anchor = &OldWheelcamPos; break;
    case 4: anchor = &FrontCameraPosition; break;
    case 5: anchor = &RightSideCameraPoition; break;
    case 6: anchor = &LeftSideCameraPosition; break;
    case 7: anchor = &TopCameraPosition; break;
    default: return;
  }
  Transform& from = (*anchor)->transform();
  Transform& to = WheelCameraPosition->transform();
  to.setLocalPosition(from.localPosition());
  to.setLocalRotation(from.localRotation());
}

void TruckTutorial::OnTrailerAttached() { startSequence("OnTrailerAttached", OnTrailerAttachedCo()); }

Sequence TruckTutorial::OnTrailerAttachedCo() { co_return; }

}  // namespace ov
