/*
 * Builds the chase camera rig and a complete driving display on its own DrivingScreen. The screen
 * comes first because the HUD and fuel gauge are built against it, and the later steps use the
 * panel and mirror textures the HUD returns.
 */
#include "content/screens/driving_display.h"

#include "content/components/playmode_mirrors.h"
#include "platform/render.h"
#include "vehicle/TruckVehicleCamera.h"

namespace ov::content {

// Returns the rig, not the camera: the Camera sits on a child object, so callers reach it with
// getInChildren<Camera>().
SceneObject& buildDrivingCamera(Engine& e, float farClip) {
  auto& rig = e.createObject("VehicleCamera");
  rig.add<TruckVehicleCamera>();
  auto& cam = e.createObject("Camera", &rig.transform());
  cam.setTag("MainCamera");
  cam.addWith<Camera>([&](Camera& c) {
    c.nearClip = 0.3f;
    c.farClip = farClip;
  });
  return rig;
}

PlainDrivingDisplay buildPlainDrivingDisplay(Engine& e, const DrivingScreenSettings& settings,
                                             const DrivingHudOptions& options, SceneObject& finishPoints) {
  PlainDrivingDisplay out;
  out.screen = &e.createObject("DrivingScreen").addWith<DrivingScreen>([&](DrivingScreen& s) {
    s.settings = settings;
    s.MaxSpeedStep = 4;  // as in the run: the limit starts at the top speed and goes three steps down
    s.FinishPoints = finishPoints;
  });
  out.hud = buildDrivingHud(e, *out.screen, options);
  buildFuelGauge(e, *out.screen, out.hud);
  buildTransparencyControl(e, *out.hud.playPanel);
  out.hud.playPanel->setActive(true);
  // The component shares the HUD's own mirror textures, so this has to follow buildDrivingHud.
  if (options.mirrors)
    e.createObject("Mirrors").addWith<PlayModeMirrors>([&](PlayModeMirrors& m) {
      m.left = out.hud.leftMirror;
      m.right = out.hud.rightMirror;
    });
  return out;
}

}  // namespace ov::content
