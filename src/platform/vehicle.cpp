/*
 * Simulates a drivable vehicle and what surrounds it: a follow camera, a dashboard and touch
 * controls. Each physics step turns inputs into engine speed and gear, then clutch slip, then
 * motor, brake and steering values on the wheel colliders, and ends with anti-roll forces on the
 * body. VehicleSystem is the shared meeting point: it holds the active vehicle, which alone reads
 * the player's input and which the dashboard shows, and the touch values that the mobile controls
 * write and the vehicle reads. Sound, wheel models, camera and displays run per frame and read the
 * state the steps left behind.
 */
#include "platform/vehicle.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace ov {

namespace {

constexpr float kLimiterBand = 1.0f;      // km/h below maxspeed where the torque fades out
constexpr float kRevLimiterRelease = 200;  // rpm below the maximum where the cut ends
constexpr Color kLampYellow{1, 0.92f, 0.016f, 1};

// Moves by at most step and stops at the target: 10 towards 0 by 3 gives 7, and 2 gives 0. The
// step must not be negative, or the value moves away.
float approach(float value, float target, float step) {
  if (value < target) return std::min(target, value + step);
  return std::max(target, value - step);
}

// Maps an angle into -180 up to but not including 180, so a difference of headings becomes the
// short way round: 340 gives -20. fmod keeps the sign of its input, hence the correction for
// negative results.
float wrapDegrees(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

}  // namespace

// --- VehicleSystem --------------------------------------------------------------

VehicleSystem& VehicleSystem::of(Engine& engine) {
  if (auto* s = engine.system<VehicleSystem>()) return *s;
  return engine.addSystem<VehicleSystem>(engine);
}

void VehicleSystem::setActivePlayerVehicle(VehicleController* vehicle) { active_.reset(vehicle); }

// --- VehicleController: inputs and derived values ------------------------------------

float VehicleController::throttleInput() const {
  // A gear change or the rev limiter cuts the throttle here, so torque, engine speed and sound all
  // see the cut. In automatic reverse the pedals swap roles: the brake pedal drives and the gas
  // pedal brakes, as effectiveBrake mirrors.
  if (fuelTank <= 0 || fuelInput <= 0 || changingGear || cutGas) return 0;
  float raw = (automaticGear && direction == -1) ? brakeInput : gasInput;
  return clamp01(raw);
}

float VehicleController::effectiveBrake() const {
  return clamp01((automaticGear && direction == -1) ? gasInput : brakeInput);
}

float VehicleController::driveRatio() const {
  // The direction of travel is not expressed here; wheelStep negates the torque for reverse.
  // Without gear ratios the vehicle acts as if it had a single 1:1 gear.
  if (direction == -1) return reverseRatio * finalDrive;
  if (gearRatios.empty()) return finalDrive;
  return gearRatios[std::clamp(currentGear, 0, int(gearRatios.size()) - 1)] * finalDrive;
}

float VehicleController::steerLockAt(float kmh) const {
  // The square root makes the lock shrink early: at a quarter of highspeedsteerAngleAtspeed it is
  // already halfway from steerAngle to highspeedsteerAngle.
  float fast = clamp01(kmh / std::max(1.0f, highspeedsteerAngleAtspeed));
  return lerp(steerAngle, highspeedsteerAngle, std::sqrt(fast));
}

bool VehicleController::isActivePlayerVehicle() const {
  // Looks the system up without creating it, unlike VehicleSystem::of.
  auto* s = engine().system<VehicleSystem>();
  return s && s->activePlayerVehicle() == this;
}

float VehicleController::drivenWheelRPM() const {
  float sum = 0;
  int n = 0;
  for (auto& w : wheels)
    if (w.driven && w.collider) {
      sum += w.collider->rpm();
      ++n;
    }
  return n ? sum / float(n) : 0;
}

// With an idle of 1000 and a maximum of 7000 this is 4300. The torque peak, the clutch's
// engagement point and the engine speed held while pulling away all hang on it, so changing it
// shifts all three.
float VehicleController::launchRPM() const { return minEngineRPM + 0.55f * (maxEngineRPM - minEngineRPM); }

float VehicleController::torqueAt(float rpm) const {
  // A broad plateau peaking at the launch speed, a little above the middle of the range.
  float range = std::max(1.0f, maxEngineRPM - minEngineRPM);
  // x is the distance from the peak as a share of the rev range. Idle is at -0.55 and the maximum
  // at 0.45, so between them the factor stays between about 0.76 and 1.
  float x = (rpm - launchRPM()) / range;
  return engineTorque * std::max(0.3f, 1.0f - 0.8f * x * x);
}

// --- Engine operations --------------------------------------------------------------

void VehicleController::KillEngine() {
  // Clearing fuelInput also makes throttleInput return 0.
  fuelInput = 0;
  engineRunning = false;
}

void VehicleController::StartEngine() {
  if (engineRunning) return;
  startSequence("StartEngineDelayed", StartEngineDelayed());
}

void VehicleController::StartEngine(bool instantStart) {
  if (instantStart) {
    fuelInput = 1;
    engineRunning = true;
    return;
  }
  startSequence("StartEngineDelayed", StartEngineDelayed());
}

Sequence VehicleController::StartEngineDelayed() {
  // A sequence begun with the engine already running waits out a second and changes nothing.
  if (engineRunning) {
    co_await waitSeconds(1);
    co_return;
  }
  playEngineStartSound();
  co_await waitSeconds(1);
  // The engine counts as running only after the start sound has had a second, so until then
  // engineStep keeps pulling the revs towards 0.
  engineRunning = true;
  fuelInput = 1;
  co_await waitSeconds(1);
}

void VehicleController::KillOrStartEngine() {
  if (engineRunning) KillEngine();
  else StartEngine();
}

void VehicleController::playEngineStartSound() {
  if (engineStartSound) engineStartSound->play();
}

// --- Lifecycle --------------------------------------------------------------------------

void VehicleController::onCreate() {
  // A controller that cannot set itself up stops, rather than failing every step.
  try {
    // This hook runs before the body is looked up and the final ratio derived, so values it sets
    // are the ones used below.
    onVehicleCreate();
    rigid.reset(get<Rigidbody>());
    if (!rigid) throw MissingReference("the vehicle controller on '" + object().name() + "' needs a rigid body");
  } catch (...) {
    setEnabled(false);
    throw;
  }
  if (finalDrive <= 0) {
    // Gear the top ratio so the limiter is reached at the design speed.
    float radius = 0.5f;
    // The last driven wheel with a collider supplies the radius; 0.5 stands when there is none.
    for (auto& w : wheels)
      if (w.driven && w.collider) radius = w.collider->radius;
    // Converts km/h to metres per second, then to turns per minute. At 180 km/h and a radius of
    // 0.5 that is 50 / 3.14 * 60, about 955 rpm; a 6000 rpm engine with a top ratio of 1 then gets
    // a finalDrive of about 6.1, reaching 97% of its maximum revs at that speed.
    float wheelRpmAtTop = designTopSpeed / 3.6f / (2 * kPi * radius) * 60;
    float top = gearRatios.empty() ? 1.0f : gearRatios.back();
    finalDrive = maxEngineRPM * 0.97f / std::max(1.0f, wheelRpmAtTop) / top;
  }
  auto makeSource = [&](const char* name, AudioClipPtr clip, bool loop) {
    auto& o = engine().createObject(name, &transform());
    auto& src = o.add<AudioSource>();
    src.clip = std::move(clip);
    src.loop = loop;
    return Ref<AudioSource>(src);
  };
  engineStartSound = makeSource("Engine Start Sound", engineStartClip, false);
  engineSound = makeSource("Engine Sound", engineRunningClip, true);
  auto& system = VehicleSystem::of(engine());
  // The first vehicle created takes the active place; later ones leave it alone while it is
  // filled.
  if (!system.activePlayerVehicle()) system.setActivePlayerVehicle(this);
  if (runEngineAtAwake) StartEngine(true);
  // Must follow the start above, so an engine running from the outset begins at idle instead of
  // climbing from 0.
  engineRPM = engineRunning ? minEngineRPM : 0;
}

void VehicleController::onFirstFrame() { onVehicleFirstFrame(); }

void VehicleController::onFrame() {
  indicatorTimer += engine().time().deltaTime;
  if (canControl && !externalController && isActivePlayerVehicle()) {
    Input& in = engine().input();
    if (!detachKey.empty() && in.keyPressed(detachKey) && attachedTrailer) {
      // The member is cleared before the call, so the vehicle no longer holds the trailer while
      // DetachTrailer runs; the local copy keeps it reachable.
      Ref<VehicleTrailer> trailer = attachedTrailer;
      attachedTrailer.reset();
      trailer->DetachTrailer();
    }
    if (in.keyPressed("I")) KillOrStartEngine();
  }
  engineSoundStep();
  alignWheelModels();
  onVehicleFrame();
}

void VehicleController::alignWheelModels() {
  for (auto& w : wheels) {
    if (!w.model || !w.collider) continue;
    Vec3 position;
    Quat rotation;
    w.collider->GetWorldPose(position, rotation);
    w.model->transform().setPosition(position);
    w.model->transform().setRotation(rotation);
  }
}

void VehicleController::onPhysicsStep() {
  float dt = engine().time().fixedDeltaTime;
  // The order matters: the gear and revs follow this step's inputs, the clutch follows the new
  // gear state, and the wheels use the results. engineStep itself works with the clutch value left
  // by the previous step. Without control the clutch keeps its last value.
  readInputs();
  engineStep(dt);
  if (canControl) {
    clutchStep();
    onClutchStepEnd();
  }
  wheelStep(dt);
  antiRollStep();
}

void VehicleController::onCollisionEnter(const Collision& collision) {
  for (auto& listener : collisionListeners_) listener(*this, collision);
  onVehicleCollision(collision);
  // The bodywork takes no damage: the damage step has nothing to do.
}

void VehicleController::onDestroy() {
  // Frees the active place only if this vehicle holds it, so destroying another vehicle does not
  // take control from the player's.
  if (auto* s = engine().system<VehicleSystem>())
    if (s->activePlayerVehicle() == this) s->setActivePlayerVehicle(nullptr);
}

// --- Steps --------------------------------------------------------------------------

void VehicleController::readInputs() {
  // A vehicle without control has its pedals released and its handbrake on, so it holds itself in
  // place.
  if (!canControl) {
    gasInput = brakeInput = steerInput = 0;
    handbrakeInput = 1;
    return;
  }
  // Inputs are left as they are here, so values written by an external controller survive the
  // step.
  if (externalController || !isActivePlayerVehicle()) return;
  Input& in = engine().input();
  auto held = [&](const char* a, const char* b) { return in.keyHeld(a) || in.keyHeld(b) ? 1.0f : 0.0f; };
  float gas = held("W", "Up"), brake = held("S", "Down");
  float steer = held("D", "Right") - held("A", "Left");
  float handbrake = in.keyHeld("Space") ? 1.0f : 0.0f;
  // A game controller adds its triggers and stick; steering keys win over it.
  const GamepadState& pad = in.gamepad();
  // Pedals take the strongest source. Opposite steering keys cancel to 0, which counts as no key,
  // so the stick then steers.
  if (pad.connected) {
    gas = std::max(gas, pad.gas);
    brake = std::max(brake, pad.brake);
    if (steer == 0) steer = pad.steer;
  }
  auto& system = VehicleSystem::of(engine());
  if (system.mobileControllerEnabled) {
    const MobileInputs& m = system.mobile;
    gas = std::max(gas, m.gas);
    brake = std::max(brake, m.brake);
    handbrake = std::max(handbrake, m.handbrake);
    if (steer == 0) steer = m.steer;
  }
  gasInput = gas;
  brakeInput = brake;
  steerInput = std::clamp(steer, -1.0f, 1.0f);
  handbrakeInput = handbrake;
}

void VehicleController::engineStep(float dt) {
  // Consumption grows with engine speed: at 5000 rpm a second uses half of fuelConsumptionRate.
  // The clamp stops at exactly 0, which switches the engine off just below.
  if (useFuelConsumption)
    fuelTank = std::clamp(fuelTank - engineRPM / 10000.0f * fuelConsumptionRate * dt, 0.0f, fuelTankCapacity);
  if (fuelTank <= 0 && engineRunning) KillEngine();
  // Runs before the throttle is read, so a shift begun in this step already cuts it.
  gearStep(dt);

  float throttle = throttleInput();
  float coupledRPM = std::fabs(drivenWheelRPM()) * driveRatio();
  // Pulling away, a slipping clutch holds the engine near its strongest speed
  // rather than letting it run up into the rev limiter; held on the brakes
  // it revs freely.
  bool held = effectiveBrake() > 0 || handbrakeInput > 0;
  float freeRPM = minEngineRPM + ((held ? maxEngineRPM : launchRPM()) - minEngineRPM) * throttle;
  // clutchInput 1 lets the engine turn freely and 0 ties it to the wheels. With 2000 rpm from the
  // wheels, 4000 free and a clutch of 0.25 the target is 2500. The wheel side is held at idle or
  // above, so standing still does not stall the engine.
  float target = engineRunning ? lerp(std::max(minEngineRPM, coupledRPM), freeRPM, clamp01(clutchInput)) : 0;
  // While shifting, off the throttle, the revs drop to the next gear's speed:
  // the pitch falls and climbs again, so each change is heard.
  if (engineRunning && changingGear && !gearRatios.empty())
    target = std::max(minEngineRPM, std::fabs(drivenWheelRPM()) * gearRatios[std::clamp(targetGear_, 0, int(gearRatios.size()) - 1)] * finalDrive);
  // Closes a share of the gap each step: at a step of 0.02 s, 16% while running and 4% while
  // spinning down. The clamp keeps a long step from overshooting.
  engineRPM += (target - engineRPM) * clamp01(dt * (engineRunning ? 8.0f : 2.0f));
  engineRPM = std::clamp(engineRPM, 0.0f, maxEngineRPM + kRevLimiterRelease);
  // Two thresholds keep the limiter from flickering: with a maximum of 7000 the gas is cut from
  // 6990 and returns only below 6800. Between them the previous state stands.
  if (engineRPM >= maxEngineRPM - 10) cutGas = true;
  else if (cutGas && engineRPM < maxEngineRPM - kRevLimiterRelease) cutGas = false;

  // The length of the whole velocity in km/h, so it is positive in reverse too and can be compared
  // with either speed limit.
  speed = rigid->velocity().length() * 3.6f;
  onEngineStepEnd();
}

void VehicleController::gearStep(float dt) {
  if (changingGear) {
    // currentGear stays the old gear until the delay has run out; targetGear_ holds the next one.
    shiftTimer_ -= dt;
    if (shiftTimer_ <= 0) {
      changingGear = false;
      currentGear = targetGear_;
    }
    return;
  }
  if (!automaticGear || direction == -1 || gearRatios.empty()) {
    // Reverse resets the gear index, so driving forward again starts in the lowest gear.
    if (direction == -1) currentGear = 0;
    return;
  }
  int last = int(gearRatios.size()) - 1;
  auto shiftTo = [&](int gear) {
    targetGear_ = std::clamp(gear, 0, last);
    changingGear = true;
    shiftTimer_ = gearShiftingDelay;
    // Without a delay the change completes at once, and the throttle is never cut for it.
    if (gearShiftingDelay <= 0) {
      changingGear = false;
      currentGear = targetGear_;
    }
  };
  float coupledRPM = std::fabs(drivenWheelRPM()) * driveRatio();
  // Shifting up needs gas, so coasting downhill does not climb through the gears.
  if (coupledRPM > gearShiftUpRPM && currentGear < last && gasInput > 0) shiftTo(currentGear + 1);
  else if (currentGear > 0) {
    // Shifts down only if the lower gear would stay under 90% of the shift-up speed, so the box
    // does not bounce between two gears. With gearShiftUpRPM at 6000, 2500 rpm at ratio 1 becomes
    // 3750 at ratio 1.5, below the 5400 allowed.
    float belowRPM = std::fabs(drivenWheelRPM()) * gearRatios[currentGear - 1] * finalDrive;
    if (coupledRPM < gearShiftDownRPM && belowRPM < gearShiftUpRPM * 0.9f) shiftTo(currentGear - 1);
  }
}

void VehicleController::clutchStep() {
  if (changingGear) {
    clutchInput = 1;
    return;
  }
  // Slips like a torque converter from standstill, fully engaged once the
  // wheels turn the engine at its launch speed (or at idle, coasting).
  float coupledRPM = std::fabs(drivenWheelRPM()) * driveRatio();
  // Under throttle the clutch slips up to the launch speed; coasting it closes by idle. With an
  // idle of 1000 and a launch speed of 4300, wheels turning the engine at 300 rpm give no
  // engagement and 2300 rpm give half.
  float full = throttleInput() > 0 ? launchRPM() : minEngineRPM;
  float engaged = minEngineRPM > 0 ? clamp01((coupledRPM - 0.3f * minEngineRPM) / (full - 0.3f * minEngineRPM)) : 1;
  clutchInput = 1 - engaged;
}

void VehicleController::wheelStep(float dt) {
  float throttle = throttleInput();
  float total = engineRunning ? torqueAt(engineRPM) * throttle * driveRatio() * driveEfficiency : 0;
  float limit = direction == -1 ? maxReverseSpeed : maxspeed;
  // Fades the torque over the last km/h: with a limit of 100, a speed of 99.5 leaves half and 100
  // leaves none. The brakes are unaffected.
  total *= clamp01((limit - speed) / kLimiterBand);
  if (direction == -1) total = canGoReverseNow ? -total : 0;

  int driven = 0;
  // Counted first because the total torque is shared equally among the driven wheels.
  for (auto& w : wheels) driven += (w.driven && w.collider) ? 1 : 0;
  // The lock shrinks with speed and the wheels turn at a limited rate, slower
  // at speed, so a tap of the key is a gentle turn and a fast lane change stays upright.
  float fast = clamp01(speed / std::max(1.0f, highspeedsteerAngleAtspeed));
  float lock = steerLockAt(speed);
  float target = lock * std::clamp(steerInput, -1.0f, 1.0f);
  float rate = steerRate * (1 - 0.5f * fast);
  // Back towards the centre twice as fast: the wheels self-centre.
  bool returning = std::fabs(target) < std::fabs(steerAngleNow_) || target * steerAngleNow_ < 0;
  steerAngleNow_ = approach(steerAngleNow_, target, rate * (returning ? 2.0f : 1.0f) * dt);
  // The lock shrinks as the vehicle speeds up, so an angle reached at a lower speed may now exceed
  // it.
  steerAngleNow_ = std::clamp(steerAngleNow_, -lock, lock);
  float brake = effectiveBrake();
  for (auto& w : wheels) {
    if (!w.collider) continue;
    WheelCollider& c = *w.collider;
    // Written every step, zero included, so no torque from an earlier step lingers on the wheel.
    c.motorTorque = (w.driven && driven) ? total / float(driven) : 0;
    float b = brake * brakeTorque;
    // The handbrake adds to the foot brake on the wheels marked for it.
    if (w.handbrake) b += clamp01(handbrakeInput) * handbrakeTorque;
    // A little engine braking when coasting in gear.
    if (w.driven && engineRunning && throttle == 0 && brake == 0) b += engineBraking * brakeTorque;
    c.brakeTorque = b;
    if (w.steering) c.steerAngle = steerAngleNow_;
  }
}

void VehicleController::antiRollStep() {
  // Pair the wheels that share an axle: the same height along the vehicle,
  // on opposite sides.
  std::vector<WheelCollider*> left, right;
  for (auto& w : wheels)
    if (w.collider) (w.collider->transform().localPosition().x < 0 ? left : right).push_back(w.collider.get());
  for (auto* l : left) {
    WheelCollider* best = nullptr;
    for (auto* r : right)
      if (std::fabs(r->transform().localPosition().z - l->transform().localPosition().z) < 0.2f) best = r;
    // A wheel with no partner within 0.2 along the vehicle gets no anti-roll force.
    if (!best) continue;
    // An axle counts as the front one when its left wheel steers.
    bool front = false;
    for (auto& w : wheels)
      if (w.collider.get() == l) front = w.steering;
    applyAntiRoll(*l, *best, front ? antiRollFrontHorizontal : antiRollRearHorizontal);
  }
}

void VehicleController::applyAntiRoll(WheelCollider& left, WheelCollider& right, float stiffness) {
  // Suspension extension as a fraction: 0 when the ground is one radius below the wheel's origin,
  // 1 when it is a further suspensionDistance away. A wheel in the air counts as fully extended.
  auto travel = [](WheelCollider& w) {
    WheelHit hit;
    if (!w.GetGroundHit(hit) || w.suspensionDistance <= 0) return 1.0f;
    float y = w.transform().inverseTransformPoint(hit.point).y;
    return (-y - w.radius) / w.suspensionDistance;
  };
  // Pushes the more extended side down and the compressed side up: extensions of 0.75 left and
  // 0.25 right with a stiffness of 5000 give 2500 down on the left and up on the right. A wheel
  // off the ground gets no force, but its partner still does.
  float force = (travel(left) - travel(right)) * stiffness;
  if (left.isGrounded()) rigid->AddForceAtPosition(left.transform().up() * -force, left.transform().position());
  if (right.isGrounded()) rigid->AddForceAtPosition(right.transform().up() * force, right.transform().position());
}

void VehicleController::engineSoundStep() {
  if (!engineSound) return;
  AudioSource& s = *engineSound;
  if (engineRunning && s.clip && !s.isPlaying()) s.play();
  if (!engineRunning && s.isPlaying()) s.stop();
  float t = clamp01((engineRPM - minEngineRPM) / std::max(1.0f, maxEngineRPM - minEngineRPM));
  s.pitch = lerp(minEngineSoundPitch, maxEngineSoundPitch, t);
  // Off the throttle 55% of the volume remains, so the sound also dips during gear changes and
  // limiter cuts.
  s.volume = engineSoundVolume * (0.55f + 0.45f * throttleInput());
}

// --- VehicleCamera --------------------------------------------------------------------------

void VehicleCamera::onCreate() {
  camera_.reset(getInChildren<Camera>(true));
  onCameraCreate();
}

void VehicleCamera::SetTarget(VehicleController* vehicle) {
  playerCar.reset(vehicle);
  // Makes the next third-person placement snap to the new vehicle instead of gliding over from the
  // old one.
  placed_ = false;
}

void VehicleCamera::onAfterFrame() {
  // The active vehicle is adopted only while there is no target; a later change of active vehicle
  // does not move the camera by itself.
  if (!playerCar) {
    if (auto* active = VehicleSystem::of(engine()).activePlayerVehicle()) SetTarget(active);
    else return;
  }
  VehicleController& car = *playerCar;
  float dt = engine().time().deltaTime;
  Transform& rig = transform();
  switch (cameraMode) {
    case CameraMode::TPS:
      placeTPS(car.transform(), dt);
      break;
    case CameraMode::FPS: {
      Transform* anchor = car.hoodCameraAnchor ? &car.hoodCameraAnchor->transform() : nullptr;
      rig.setPosition(anchor ? anchor->position() : car.transform().transformPoint({0, 2.2f, 1.5f}));
      rig.setRotation(anchor ? anchor->rotation() : car.transform().rotation());
      // Returning to the third-person view then starts afresh behind the vehicle, not from a stale
      // heading.
      placed_ = false;
      break;
    }
    case CameraMode::WHEEL: {
      Transform* anchor = car.wheelCameraAnchor ? &car.wheelCameraAnchor->transform() : nullptr;
      if (!anchor) anchor = &car.transform();
      // The line to the camera starts at the centre of mass, so a solid between the body and the
      // anchor pulls the camera in.
      Vec3 centre = car.rigid ? car.rigid->worldCenterOfMass() : car.transform().position();
      rig.setPosition(clearOfSolids(centre, anchor->position()));
      rig.setRotation(anchor->rotation());
      placed_ = false;
      break;
    }
  }
}

void VehicleCamera::placeTPS(Transform& target, float dt) {
  Vec3 f = target.forward();
  // Only the heading is taken, 0 along +z and 90 along +x, so the vehicle's pitch and roll do not
  // tilt the view.
  float heading = std::atan2(f.x, f.z) * kRadToDeg;
  Vec3 focus = target.position() + Vec3::up() * TPSHeight;
  if (!placed_) {
    yaw_ = heading;
    smoothedFocus_ = focus;
    placed_ = true;
  }
  // The view swings round behind the vehicle late (it lags in turns) and its
  // focus trails the vehicle a little, so a bump or a gear change does not shake it.
  yaw_ += wrapDegrees(heading - yaw_) * clamp01(dt * TPSFollowSpeed);
  // Only across the ground: the height follows at once, so the view keeps
  // its height over the roof on a climb.
  Vec3 trail = (focus - smoothedFocus_) * clamp01(dt * TPSPositionLag);
  // The focus also becomes the start of the obstruction cast, so both the view and the cast trail
  // the vehicle.
  smoothedFocus_ = {smoothedFocus_.x + trail.x, focus.y, smoothedFocus_.z + trail.z};
  Quat view = Quat::euler(TPSPitchAngle, yaw_, 0);
  Vec3 wanted = smoothedFocus_ - view * Vec3::forward() * TPSDistance;
  transform().setPosition(clearOfSolids(smoothedFocus_, wanted));
  transform().setRotation(view);
}

Vec3 VehicleCamera::clearOfSolids(Vec3 from, Vec3 to) const {
  Vec3 d = to - from;
  float length = d.length();
  // Too short to give a direction; dividing by it would yield unusable values.
  if (length < 1e-3f) return to;
  Vec3 dir = d / length;
  auto& physics = PhysicsSystem::of(engine());
  Rigidbody* own = playerCar && playerCar->rigid ? playerCar->rigid.get() : nullptr;
  // The cast starts inside the vehicle: its own body is passed through.
  float start = 0;
  for (int i = 0; i < 8 && start < length; ++i) {
    RaycastHit hit;
    if (!physics.raycast(from + dir * start, dir, length - start, hit)) return to;
    // Measured from the original start, not from where this cast began. If the own body is hit at
    // 1.2, the next cast starts at 1.25, and a wall 2.75 further on lies at 4.0.
    float at = start + hit.distance;
    if (own && hit.rigidbody == own) {
      start = at + 0.05f;
      continue;
    }
    // The margin keeps the camera off the surface, and the floor of 0 keeps it from passing behind
    // the starting point when the obstacle is very near.
    return from + dir * std::max(0.0f, at - TPSCollisionMargin);
  }
  // Reached when the own body fills the rest of the way or eight hits were spent on it; the wanted
  // position then stands.
  return to;
}

// --- VehicleDashboardDisplay ------------------------------------------------------------------

void VehicleDashboardDisplay::onAfterFrame() {
  auto* vehicle = VehicleSystem::of(engine()).activePlayerVehicle();
  if (!vehicle) return;
  if (speedText) speedText->text = std::to_string(int(std::lround(vehicle->speed)));
  if (gearText)
    gearText->text = vehicle->direction == -1 ? "R" : vehicle->changingGear ? "N" : std::to_string(vehicle->currentGear + 1);
  if (rpmGauge) {
    // The range is set with the value each frame, so the gauge fits whichever vehicle is active.
    // Setting it without notifying keeps a display update from running the slider's listeners.
    rpmGauge->maxValue = vehicle->maxEngineRPM;
    rpmGauge->setValueWithoutNotify(vehicle->engineRPM);
  }
  if (leftIndicator && rightIndicator) updateIndicators(*vehicle);
}

void VehicleDashboardDisplay::updateIndicators(VehicleController& vehicle) {
  // Lamps are lit for the first half second of the timer; an unlit lamp turns white and is not
  // hidden.
  bool lit = vehicle.indicatorTimer < 0.5f;
  auto on = vehicle.indicatorsOn;
  auto set = [&](Ref<Image>& lamp, bool shown) {
    if (lamp) lamp->color = shown && lit ? kLampYellow : Color::white();
  };
  set(leftIndicator, on == IndicatorsOn::Left || on == IndicatorsOn::All);
  set(rightIndicator, on == IndicatorsOn::Right || on == IndicatorsOn::All);
  set(HazardLight, on == IndicatorsOn::All);
}

// --- VehicleMobileControls ---------------------------------------------------------------------

void VehicleMobileControls::onFrame() {
  auto& system = VehicleSystem::of(engine());
  MobileController mode = system.mobileController;
  bool arrows = mode == MobileController::TouchScreen || mode == MobileController::Joystick;
  // Holders are switched only when their state differs, so an unchanged mode causes no activation
  // calls.
  if (arrowsHolder && arrowsHolder->activeSelf() != arrows) arrowsHolder->setActive(arrows);
  if (steeringWheelHolder && steeringWheelHolder->activeSelf() != (mode == MobileController::SteeringWheel))
    steeringWheelHolder->setActive(mode == MobileController::SteeringWheel);
  if (tiltHolder && tiltHolder->activeSelf() != (mode == MobileController::Gyro))
    tiltHolder->setActive(mode == MobileController::Gyro);

  // A hidden or disabled button reads as released even if its pressed flag is still set.
  auto pressed = [](const Ref<Button>& b) { return b && b->isActiveAndEnabled() && b->pressed() ? 1.0f : 0.0f; };
  MobileInputs m;
  m.gas = pressed(gasPedal);
  m.brake = pressed(brakePedal);
  m.handbrake = pressed(handbrakeButton);
  switch (mode) {
    case MobileController::TouchScreen:
    case MobileController::Joystick:
      m.steer = pressed(rightButton) - pressed(leftButton);
      break;
    case MobileController::SteeringWheel:
      dragWheel(system);
      m.steer = std::clamp(wheelAngle_ / std::max(1.0f, maxWheelAngle), -1.0f, 1.0f);
      break;
    case MobileController::Gyro:
      readTilt(system);
      m.steer = tilt_;
      break;
  }
  // Replaces the whole set, so anything not pressed this frame falls back to 0. The vehicle uses
  // it only while mobileControllerEnabled is set.
  system.mobile = m;
}

void VehicleMobileControls::onDisable() {
  // Clears the shared values, since otherwise the vehicle would keep driving on the last ones once
  // these controls stop updating.
  if (auto* s = engine().system<VehicleSystem>()) s->mobile = {};
}

void VehicleMobileControls::dragWheel(VehicleSystem&) {
  Input& in = engine().input();
  float dt = engine().time().unscaledDeltaTime;
  if (!steeringWheel || !steeringWheel->isActiveAndEnabled()) {
    dragging_ = false;
    return;
  }
  Rect r = steeringWheel->screenRect();
  Vec2 p = in.pointer(), c = r.center();
  // Screen y points down, so this angle grows clockwise.
  float angle = std::atan2(p.y - c.y, p.x - c.x) * kRadToDeg;
  // A drag must begin on the wheel but may leave it while held. Recording the angle at the press
  // keeps the wheel from jumping to the finger.
  if (in.pointerPressed() && r.contains(p)) {
    dragging_ = true;
    lastPointerAngle_ = angle;
  }
  if (!in.pointerHeld()) dragging_ = false;
  if (dragging_) {
    // Adding wrapped differences carries the wheel past the seam of atan2: from 179 to -179 is a
    // turn of 2 degrees, not -358. It also allows more than one full turn if maxWheelAngle does.
    wheelAngle_ = std::clamp(wheelAngle_ + wrapDegrees(angle - lastPointerAngle_), -maxWheelAngle, maxWheelAngle);
    lastPointerAngle_ = angle;
  } else {
    wheelAngle_ = approach(wheelAngle_, 0, 540 * dt);  // springs back when let go
  }
  steeringWheel->transform().setLocalRotation(Quat::angleAxis(-wheelAngle_, Vec3::forward()));
}

void VehicleMobileControls::readTilt(VehicleSystem&) {
  Input& in = engine().input();
  float dt = engine().time().unscaledDeltaTime;
  bool left = in.keyHeld("Q"), right = in.keyHeld("E");
  // Keys move the tilt gradually and override the pointer; both together cancel and hold it. Once
  // released, the pointer's position takes over at once.
  if (left || right) {
    tilt_ = std::clamp(tilt_ + (float(right) - float(left)) * tiltKeySpeed * dt, -1.0f, 1.0f);
    return;
  }
  float width = UiSystem::of(engine()).screenSize().x;
  // Full tilt is reached a third of the width from the centre: on a 1200-pixel screen x = 800
  // gives 0.5 and x = 1000 gives 1. Without a width the tilt stays as it was.
  if (width > 0) tilt_ = std::clamp((in.pointer().x - width * 0.5f) / (width / 3), -1.0f, 1.0f);
}

}  // namespace ov
