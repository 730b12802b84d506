/*
 * Moves its object round a closed list of waypoints, spending a fixed distance per frame and
 * starting with the point after the nearest one.
 */
#include "devscenes/yard_driver.h"

#include <cmath>

#include "platform/engine.h"

namespace ov::content {

void YardDriver::onFirstFrame() {
  float best = 1e30f;
  Vec3 at = transform().position();
  for (size_t i = 0; i < waypoints.size(); ++i)
    if (float d = distance(at, waypoints[i]); d < best) best = d, next_ = (i + 1) % waypoints.size();
}

void YardDriver::onFrame() {
  if (waypoints.empty()) return;
  Vec3 at = transform().position();
  float step = speed * engine().time().deltaTime;
  // One frame can pass several waypoints: with 3 m left and a 5 m step, it lands on the point and
  // spends 2 m towards the next. The guard ends the loop even if all points coincide.
  for (size_t guard = 0; guard <= waypoints.size() && step > 0; ++guard) {
    Vec3 target = waypoints[next_];
    target.y = at.y;
    Vec3 towards = target - at;
    float left = towards.length();
    if (left > step) {
      at += towards * (step / left);
      break;
    }
    at = target;
    step -= left;
    next_ = (next_ + 1) % waypoints.size();
  }
  Vec3 heading = waypoints[next_] - at;
  heading.y = 0;
  transform().setPosition(at);
  // Too close to the next point there is no usable direction, so the old heading stays.
  if (heading.length() > 1e-3f)
    transform().setEulerAngles({0, std::atan2(heading.x, heading.z) * kRadToDeg, 0});
}

}  // namespace ov::content
