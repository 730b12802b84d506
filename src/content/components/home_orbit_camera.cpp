/*
 * Turns the yaw by scaled time and by the pointer drag, then sets the camera on its circle, facing
 * the target.
 */
#include "content/components/home_orbit_camera.h"

#include <cmath>

#include "platform/ui.h"

namespace ov::content {

void HomeOrbitCamera::place() {
  const float yaw = yawDegrees * kDegToRad;
  const Vec3 eye = target + Vec3{std::sin(yaw) * distance, height, std::cos(yaw) * distance};
  const Vec3 look = target - eye;
  const float flat = std::sqrt(look.x * look.x + look.z * look.z);
  const float heading = std::atan2(look.x, look.z) / kDegToRad;
  // A positive pitch looks down, hence the minus: at height 3.2 and distance 13 it is about 13.8
  // degrees.
  const float pitch = -std::atan2(look.y, flat) / kDegToRad;
  transform().setPosition(eye);
  transform().setRotation(Quat::euler(pitch, heading, 0));
}

void HomeOrbitCamera::onFrame() {
  yawDegrees += degreesPerSecond * engine().time().deltaTime;
  if (dragToLook) {
    Input& input = engine().input();
    if (input.pointerPressed()) {
      UiSystem* ui = engine().system<UiSystem>();
      // Decided once at the press, so a drag begun on empty screen goes on over a panel.
      dragging_ = !ui || !ui->raycast(input.pointer());  // panels keep their own pointer
      lastX_ = input.pointer().x;
    }
    if (!input.pointerHeld()) dragging_ = false;
    if (dragging_) {
      yawDegrees -= (input.pointer().x - lastX_) * dragDegreesPerPixel;
      lastX_ = input.pointer().x;
    }
  }
  yawDegrees = std::fmod(yawDegrees, 360.0f);
  place();
}

}  // namespace ov::content
