/*
 * Sets the camera's far clip once, at creation, from the stored distance text. The match is exact,
 * so an unset or different value keeps the clip distance the camera already has.
 */
#include "vehicle/TruckVehicleCamera.h"

#include "state/PrefKeys.h"

namespace ov {

void TruckVehicleCamera::onCameraCreate() {
  Camera* cam = camera();
  if (!cam) throw MissingReference("the vehicle camera has no camera below it");
  std::string far = engine().prefs().getString(pref::kCameraFar);
  if (far == "400m") cam->farClip = 400;
  else if (far == "600m") cam->farClip = 600;
  else if (far == "800m") cam->farClip = 800;
}

}  // namespace ov
