/*
 * Each physics step measures speed, gets the engine and gear ready, steers, then sets the pedals
 * from the speed plan. The order matters: steer() refreshes sRef_ and sCentre_, which remaining()
 * and the speed lookup read straight after. drive() and planPath() prepare the path beforehand,
 * while onFrame() only watches for a lost truck or a player taking over.
 */
#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "autopilot/PlayerInput.h"

namespace ov::autopilot {

namespace {
constexpr float kStuckAfter = 10;      // s without moving while it should
constexpr float kEngineRetry = 3;      // s between engine presses: a start takes two
constexpr float kGearRetry = 0.3f;     // s between gear presses
constexpr float kShiftSpeed = 0.4f;    // m/s: slower than this the gear may change
}  // namespace

VehicleController* Autopilot::truck() const {
  if (vehicle) return vehicle.get();
  auto* system = engine().system<VehicleSystem>();
  return system ? system->activePlayerVehicle() : nullptr;
}

void Autopilot::onCreate() {
  if (!cockpit) cockpit = std::make_unique<HudCockpit>(engine());
}

void Autopilot::engage() {
  VehicleController* v = truck();
  if (!v) throw MissingReference("the autopilot finds no vehicle to drive");
  if (!engaged_) {
    vehicle.reset(v);
    // Saved only on the first engage; a repeat call would store the autopilot's own true, and
    // release() could then not restore the earlier value.
    hadExternal_ = v->externalController;
    v->externalController = true;
    engaged_ = true;
  }
  if (!cockpit) cockpit = std::make_unique<HudCockpit>(engine());
  measureVehicle(*v);
  stillTime_ = 0;
  state_ = path_.empty() ? State::Idle : State::Driving;
}

void Autopilot::release() {
  if (!engaged_) return;
  engaged_ = false;
  state_ = State::Released;
  if (VehicleController* v = vehicle.get()) {
    v->externalController = hadExternal_;
    v->gasInput = v->brakeInput = v->steerInput = v->handbrakeInput = 0;
  }
}

void Autopilot::drive(const std::vector<Vec3>& points, bool reverse, const std::vector<Vec3>& slowPoints) {
  path_ = DrivePath(points);
  reverse_ = reverse;
  slowPoints_ = slowPoints;
  sRef_ = sCentre_ = lateral_ = 0;
  stillTime_ = 0;
  if (VehicleController* v = truck()) {
    measureVehicle(*v);
    planPath(*v);
    // Where along the path the truck stands now.
    sRef_ = path_.project(rearAxle()).s;
  }
  // When not engaged the path is only stored, and a later engage() starts it.
  if (engaged_) state_ = path_.empty() ? State::Idle : State::Driving;
}

void Autopilot::hold() {
  path_ = DrivePath();
  if (engaged_) state_ = State::Idle;
}

void Autopilot::measureVehicle(VehicleController& v) {
  float front = 0, rear = 0;
  int nf = 0, nr = 0;
  // Averages the wheels' local z for steering and other axles: fronts at 3.5 and rears at -1.5
  // give a 5 m wheelbase. If either group is empty, the previous values stay.
  for (auto& w : v.wheels) {
    if (!w.collider) continue;
    float z = w.collider->transform().localPosition().z;
    if (w.steering) front += z, ++nf;
    else rear += z, ++nr;
  }
  if (nf && nr) {
    rearZ_ = rear / float(nr);
    wheelbase_ = std::max(1.0f, front / float(nf) - rearZ_);
  }
}

bool Autopilot::hasTrailer(VehicleController& v) const { return static_cast<bool>(v.attachedTrailer); }

void Autopilot::planPath(VehicleController& v) {
  if (path_.empty()) return;  // nothing to plan (a route with no two usable points)
  SpeedLimits limits = settings.limits;
  plannedWithTrailer_ = hasTrailer(v);
  if (reverse_) {
    // The controller's limits are divided by 3.6 to turn km/h into the plan's m/s.
    limits.maxSpeed = std::min(settings.reverseSpeed, v.maxReverseSpeed / 3.6f);
    limits.decel = 0.6f;
    limits.minCurveSpeed = std::min(limits.minCurveSpeed, limits.maxSpeed);
  } else {
    limits.maxSpeed = std::min(limits.maxSpeed, v.maxspeed / 3.6f - 0.5f);
    if (plannedWithTrailer_) {
      limits.maxSpeed = std::min(limits.maxSpeed, settings.trailerMaxSpeed);
      limits.lateralAccel = std::min(limits.lateralAccel, settings.trailerLateralAccel);
    }
  }
  for (Vec3 p : slowPoints_) path_.addSlowZone(p, settings.junctionRadius, settings.junctionSpeed);
  path_.addSlowZone(path_.points().back(), settings.arrivalDistance, settings.arrivalSpeed);
  // The tightest circle the truck can drive at walking pace.
  float minRadius = wheelbase_ / std::tan(std::max(1.0f, v.steerAngle) * kDegToRad);
  // A 4 m wheelbase with 30 degrees of steering gives about 6.9 m; path curves tighter than that
  // are capped at minCurveSpeed.
  path_.planSpeeds(limits, minRadius);
}

Vec3 Autopilot::rearAxle() const {
  VehicleController* v = truck();
  if (!v || !v->rigid) return {};
  return v->rigid->position() + v->rigid->rotation() * Vec3{0, 0, rearZ_};
}

void Autopilot::onFrame() {
  if (!engaged_) return;
  if (!vehicle) {
    engaged_ = false;
    state_ = State::Released;
    return;
  }
  if (playerIsDriving(engine())) {
    // release() sets Released, so PlayerDriving must be written after it. The callback comes last
    // and sees the truck already handed back.
    release();
    state_ = State::PlayerDriving;
    if (onPlayerTookOver) onPlayerTookOver();
  }
}

void Autopilot::onPhysicsStep() {
  VehicleController* driven = truck();
  if (!driven || !driven->rigid) return;
  // Updated before the engaged check, so forwardSpeed() also works while the player drives;
  // negative means rolling backwards.
  forwardSpeed_ = dot(driven->rigid->velocity(), driven->rigid->rotation() * Vec3::forward());
  if (!engaged_ || !vehicle) return;
  VehicleController& v = *vehicle;
  float dt = engine().time().fixedDeltaTime;
  if (!v.canControl || v.rigid->isKinematic) return;  // a choice panel or the coupling holds it
  bool moving = state_ == State::Driving;
  if (!moving) {
    // Every state but Driving brakes fully here, and the handbrake joins in only below 0.5 m/s.
    setPedals(v, 0, 1, std::fabs(forwardSpeed_) < 0.5f ? 1.0f : 0.0f);
    v.steerInput = 0;
    return;
  }
  // Coupling or uncoupling on the way changes the limits, so the speeds are planned again.
  if (plannedWithTrailer_ != hasTrailer(v)) planPath(v);
  if (!readyToMove(v, dt)) return;
  steer(v);
  float speed = std::fabs(forwardSpeed_);
  if (remaining() <= settings.arriveTolerance) {
    setPedals(v, 0, 1, speed < 0.5f ? 1.0f : 0.0f);
    if (speed < 0.1f) state_ = State::Arrived;
    return;
  }
  // The slowest planned speed under the truck and ahead by the time the pedals take to act.
  float target = path_.speedAt(sCentre_);
  // Scans from 4 m behind the centre to 1.2 s ahead, 12 m at 10 m/s, so the truck also clears a
  // slow zone before speeding up.
  for (float d = -4; d <= speed * 1.2f; d += 1) target = std::min(target, path_.speedAt(sCentre_ + d));
  controlSpeed(v, target);
  // Any movement, or a target too low to expect some, restarts the count.
  stillTime_ = speed < 0.15f && target > 0.5f ? stillTime_ + dt : 0;
  if (stillTime_ > kStuckAfter) state_ = State::Stuck;
}

bool Autopilot::readyToMove(VehicleController& v, float dt) {
  // Engine and gear presses share this cooldown, so a gear press can wait up to 3 s after an
  // engine press.
  buttonCooldown_ = std::max(0.0f, buttonCooldown_ - dt);
  if (!v.engineRunning) {
    setPedals(v, 0, 1, 1);
    if (v.fuelTank > 0 && buttonCooldown_ <= 0) {
      cockpit->startEngine(v);
      buttonCooldown_ = kEngineRetry;
    }
    return false;
  }
  int want = reverse_ ? -1 : 1;
  if (v.direction != want || (reverse_ && !v.canGoReverseNow)) {
    setPedals(v, 0, 1, 0);
    if (std::fabs(forwardSpeed_) < kShiftSpeed && buttonCooldown_ <= 0) {
      cockpit->selectGear(v, reverse_);
      buttonCooldown_ = kGearRetry;
    }
    return false;
  }
  return true;
}

void Autopilot::steer(VehicleController& v) {
  Vec3 forward = flat(v.rigid->rotation() * Vec3::forward()).normalized();
  Vec3 heading = reverse_ ? forward * -1.0f : forward;
  Vec3 ref = rearAxle();
  // Searching only near the last position keeps the projection from jumping to another stretch
  // where the path passes close to itself.
  auto proj = path_.project(ref, sRef_ - 4, sRef_ + 30);
  sRef_ = proj.s;
  lateral_ = proj.lateral;
  // With the axle at 20 m and the centre 2 m ahead of it, this gives 22 driving forwards and 18 in
  // reverse.
  sCentre_ = sRef_ + dot(flat(v.rigid->position() - proj.point), proj.tangent);
  float speed = std::fabs(forwardSpeed_);
  float look = reverse_ ? std::clamp(3.5f + 0.8f * speed, 4.0f, 7.0f) : std::clamp(4 + 0.75f * speed, 6.0f, 20.0f);
  Vec3 target = path_.pointAt(sRef_ + look);
  Vec3 toTarget = flat(target - ref);
  float dist = std::max(1.0f, toTarget.length());
  float alpha = signedAngle(heading, toTarget);
  float curvature = 2 * std::sin(alpha) / dist;
  // The arc through the target has curvature 2 sin(alpha) / dist: 30 degrees at 10 m gives 0.1,
  // and a 4 m wheelbase then needs about 22 degrees of wheel. Reversing flips the sign because the
  // same wheel angle turns the travel direction the other way.
  float wheel = std::atan(curvature * wheelbase_) * kRadToDeg * (reverse_ ? -1.0f : 1.0f);
  float kmh = speed * 3.6f;
  float lock = v.steerLockAt(kmh);
  v.steerInput = std::clamp(wheel / std::max(1.0f, lock), -1.0f, 1.0f);
}

void Autopilot::controlSpeed(VehicleController& v, float target) {
  float speed = reverse_ ? -forwardSpeed_ : forwardSpeed_;  // along the way it should go
  if (speed < -0.3f) {  // rolling the wrong way: stop that first
    setPedals(v, 0, 0.7f, 0);
    return;
  }
  float error = target - speed;
  // Base throttle that grows with the target: 0.28 at 10 m/s without a trailer, and 0.63 when 1
  // m/s too slow.
  float hold = 0.08f + 0.02f * target + (hasTrailer(v) ? 0.05f : 0.0f);
  float throttle = error > -0.3f ? std::clamp(hold + 0.35f * error, 0.0f, 1.0f) : 0.0f;
  // Between 0.3 and 0.5 m/s too fast neither pedal is pressed, which stops them alternating around
  // the target.
  float brake = error < -0.5f ? std::clamp(-0.3f * error, 0.0f, 1.0f) : 0.0f;
  setPedals(v, throttle, brake, 0);
}

// Callers pass what they want the truck to do. The swap follows the gear actually engaged, not
// reverse_, so braking still works while a gear change is pending.
void Autopilot::setPedals(VehicleController& v, float throttle, float brake, float handbrake) {
  // In reverse the automatic gearbox swaps the pedals.
  if (v.automaticGear && v.direction == -1) {
    v.gasInput = brake;
    v.brakeInput = throttle;
  } else {
    v.gasInput = throttle;
    v.brakeInput = brake;
  }
  v.handbrakeInput = handbrake;
}

void Autopilot::onDestroy() { release(); }

}  // namespace ov::autopilot
