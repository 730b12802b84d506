#pragma once
// The driving display of the scenes without a job, the test yard and free
// driving: the run's display on a DrivingScreen of their own (its settings
// say what differs), shown at once, without the run's loading, job, pause
// and fuel pop-up. Also the chase camera rig the truck's camera follows with.
#include "content/screens/hud_driving.h"
#include "run/DrivingScreen.h"

namespace ov::content {

// "VehicleCamera" with its camera tagged "MainCamera".
SceneObject& buildDrivingCamera(Engine& engine, float farClip = 1000);

// The object "DrivingScreen" with the screen and its display. `finishPoints`
// (one child per location) is shown when the trailer couples.
struct PlainDrivingDisplay {
  DrivingScreen* screen = nullptr;
  DrivingHud hud;
};
PlainDrivingDisplay buildPlainDrivingDisplay(Engine& engine, const DrivingScreenSettings& settings,
                                             const DrivingHudOptions& options, SceneObject& finishPoints);

}  // namespace ov::content
