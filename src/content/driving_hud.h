#pragma once
// The plain driving display shared by the test yard and free driving: engine
// lamps and gauges, belt and fuel lamps, the dashboard's indicator lamps and
// speed, the on-screen pedals and steering, and a key list; its screen is a
// YardScreen. Also the chase camera rig the truck's camera follows with.
#include "platform/object.h"

namespace ov {
class Engine;
}

namespace ov::content {

class YardScreen;

// "VehicleCamera" with its camera tagged "MainCamera".
SceneObject& buildDrivingCamera(Engine& engine, float farClip = 1000);
// The canvas "HUD"; `finishPoints` is handed to the screen for coupled trailers.
YardScreen& buildDrivingHud(Engine& engine, SceneObject* finishPoints);

}  // namespace ov::content
