#pragma once
// The vehicle system: a drivable vehicle controller over raycast wheels (engine
// speed, automatic gearbox, clutch, fuel, engine sounds, indicators, trailer
// detach), the chase camera with its modes, the dashboard display, the
// active player vehicle and the mobile input setting with on-screen controls.
//
// The controller has hooks (virtual, empty here) at creation, first frame,
// every frame, the end of the engine step, the end of the clutch step and on
// collision, so a game can add its own layer in a subclass without touching
// this one. Its engine operations (KillEngine, StartEngine, StartEngineDelayed,
// KillOrStartEngine) are virtual for the same reason.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace ov {

class VehicleController;

enum class IndicatorsOn { Off = 0, Right = 1, Left = 2, All = 3 };
enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };
enum class CameraMode { TPS = 0, FPS = 1, WHEEL = 2 };

// A trailer the vehicle can drop with its detach key.
class VehicleTrailer : public Component {
 public:
  virtual void DetachTrailer() = 0;
};

struct VehicleWheel {
  Ref<WheelCollider> collider;
  bool steering = false;   // turns with the steering input
  bool driven = false;     // gets engine torque
  bool handbrake = false;  // held by the handbrake
  Ref<SceneObject> model;    // the visible wheel, placed at the wheel's pose every frame
};

// The inputs that on-screen controls feed to the active player vehicle.
struct MobileInputs {
  float gas = 0;
  float brake = 0;
  float steer = 0;  // -1 left .. 1 right
  float handbrake = 0;
};

// The vehicle system's shared state: the active player vehicle and the
// mobile input setting.
class VehicleSystem : public EngineSystem {
 public:
  explicit VehicleSystem(Engine& engine) : engine_(engine) {}
  static VehicleSystem& of(Engine& engine);

  VehicleController* activePlayerVehicle() const { return active_.get(); }
  void setActivePlayerVehicle(VehicleController* vehicle);

  MobileController mobileController = MobileController::TouchScreen;
  // Whether on-screen controls drive the player's vehicle (beside the keyboard).
  bool mobileControllerEnabled = true;
  MobileInputs mobile;

  void sceneUnloaded() override { mobile = {}; }

 private:
  Engine& engine_;
  Ref<VehicleController> active_;
};

class VehicleController : public Component {
 public:
  // --- Scene data -------------------------------------------------------------
  std::vector<VehicleWheel> wheels;
  float minEngineRPM = 700;   // idle
  float maxEngineRPM = 2600;  // the rev limiter cuts the throttle here
  float engineTorque = 1800;  // N·m at the crank, full throttle
  std::vector<float> gearRatios{6.5f, 4.2f, 2.9f, 2.1f, 1.55f, 1.2f, 1.0f};
  float reverseRatio = 6.0f;
  float finalDrive = 0;         // 0: chosen at creation so the top gear reaches designTopSpeed
  float designTopSpeed = 150;   // km/h at the rev limiter in the top gear
  float gearShiftingDelay = 0.3f;  // seconds without throttle while shifting
  float gearShiftUpRPM = 2300;
  float gearShiftDownRPM = 1100;
  float brakeTorque = 5000;       // N·m per wheel at full brake
  float handbrakeTorque = 15000;  // N·m per handbrake wheel
  float steerAngle = 35;          // degrees at low speed
  float highspeedsteerAngle = 12;
  float highspeedsteerAngleAtspeed = 90;  // km/h
  // Degrees per second the steered wheels turn towards the input at walking
  // pace; half that at highspeedsteerAngleAtspeed.
  float steerRate = 120;
  float driveEfficiency = 0.9f;   // share of the engine's torque that reaches the driven wheels
  float engineBraking = 0.02f;    // share of brakeTorque on the driven wheels while coasting in gear
  float maxspeed = 120;     // km/h; the controller gives no torque above it
  float maxReverseSpeed = 25;  // km/h
  bool automaticGear = true;
  bool useFuelConsumption = true;
  float fuelTankCapacity = 62;
  float fuelTank = 62;
  float fuelConsumptionRate = 0.1f;
  float antiRollFrontHorizontal = 8000;  // N per unit of travel difference
  float antiRollRearHorizontal = 8000;
  float minimumCollisionForce = 5;  // relative speed that counts as a hard hit, m/s
  std::string detachKey = "T";
  bool runEngineAtAwake = false;
  bool canControl = true;           // accepts inputs
  bool externalController = false;  // inputs are written by code (AI, tests), not read from devices
  AudioClipPtr engineStartClip;
  AudioClipPtr engineRunningClip;
  float minEngineSoundPitch = 0.7f;
  float maxEngineSoundPitch = 1.8f;
  float engineSoundVolume = 0.6f;
  Ref<SceneObject> hoodCameraAnchor;   // the driver's view (FPS)
  Ref<SceneObject> wheelCameraAnchor;  // the fixed view (WHEEL)

  // --- State ------------------------------------------------------------------
  Ref<Rigidbody> rigid;  // on this object, found at creation
  bool engineRunning = false;
  float engineRPM = 0;
  int currentGear = 0;  // index into gearRatios
  bool changingGear = false;
  bool cutGas = false;  // the rev limiter holds the throttle
  float speed = 0;      // km/h
  int direction = 1;    // 1 forward, -1 reverse
  bool canGoReverseNow = false;
  IndicatorsOn indicatorsOn = IndicatorsOn::Off;
  float indicatorTimer = 0;
  // Raw inputs, 0..1 (steer -1..1). fuelInput 0 starves the engine.
  float gasInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0, clutchInput = 0, fuelInput = 0;
  Ref<VehicleTrailer> attachedTrailer;
  Ref<AudioSource> engineStartSound, engineSound;

  // The gas after the fuel, gear and limiter rules, 0..1.
  float throttleInput() const;
  // The brake after the reverse pedal swap, 0..1.
  float effectiveBrake() const;
  float driveRatio() const;  // the current gear (or reverse) times the final drive
  // The largest angle the steered wheels take at a speed (km/h), degrees.
  float steerLockAt(float kmh) const;
  float steeredAngle() const { return steerAngleNow_; }  // degrees, + right

  // --- Engine operations ----------------------------------------------------------
  virtual void KillEngine();
  void StartEngine();  // starts StartEngineDelayed unless the engine runs
  virtual void StartEngine(bool instantStart);
  virtual Sequence StartEngineDelayed();
  virtual void KillOrStartEngine();

  // Called after every collision, with the relative speed of the impact.
  using CollisionListener = std::function<void(VehicleController&, const Collision&)>;
  void addCollisionListener(CollisionListener listener) { collisionListeners_.push_back(std::move(listener)); }

  bool isActivePlayerVehicle() const;

  // --- Lifecycle (final: subclasses use the hooks) ---------------------------
  void onCreate() final;
  void onFirstFrame() final;
  void onFrame() final;
  void onPhysicsStep() final;
  void onCollisionEnter(const Collision& collision) final;
  void onDestroy() override;

 protected:
  // Hooks for a game's own layer.
  virtual void onVehicleCreate() {}      // before the controller's own creation steps
  virtual void onVehicleFirstFrame() {}  // after its own first-frame steps
  virtual void onVehicleFrame() {}       // after its own frame steps
  virtual void onEngineStepEnd() {}      // every physics step, after speed is updated
  virtual void onClutchStepEnd() {}      // every physics step while it accepts input
  virtual void onVehicleCollision(const Collision&) {}  // after the collision event, before damage

  void playEngineStartSound();

 private:
  void readInputs();
  void engineStep(float dt);
  void gearStep(float dt);
  void clutchStep();
  void wheelStep(float dt);
  void antiRollStep();
  void applyAntiRoll(WheelCollider& left, WheelCollider& right, float stiffness);
  void engineSoundStep();
  void alignWheelModels();
  float drivenWheelRPM() const;
  float torqueAt(float rpm) const;
  float launchRPM() const;  // where the torque peaks; a slipping clutch holds the engine here

  float steerAngleNow_ = 0;  // degrees, the steered wheels' angle
  float shiftTimer_ = 0;
  int targetGear_ = 0;
  std::vector<CollisionListener> collisionListeners_;
};

// The chase camera rig. It drives the first camera among its children.
class VehicleCamera : public Component {
 public:
  CameraMode cameraMode = CameraMode::TPS;
  float TPSDistance = 6;
  float TPSHeight = 2;
  float TPSPitchAngle = 7;  // degrees looking down
  float TPSFollowSpeed = 2.5f;  // how fast the view swings behind the vehicle, per second
  float TPSPositionLag = 6;     // how fast the view's position follows, per second
  // Solid things between the vehicle and the view pull the view in, this far
  // short of them (the vehicle's own bodies included).
  float TPSCollisionMargin = 0.4f;
  Ref<VehicleController> playerCar;

  Camera* camera() const { return camera_.get(); }
  // Follows this vehicle from now on (null: none).
  void SetTarget(VehicleController* vehicle);

  void onCreate() final;
  void onAfterFrame() override;

 protected:
  virtual void onCameraCreate() {}  // after the camera is found

 private:
  void placeTPS(Transform& target, float dt);
  // The point between `from` and `to` where nothing solid lies in between.
  Vec3 clearOfSolids(Vec3 from, Vec3 to) const;
  Ref<Camera> camera_;
  float yaw_ = 0;
  Vec3 smoothedFocus_{};
  bool placed_ = false;
};

// The driving screen's dashboard: speed and gear read-outs and three
// indicator lamps, updated after every frame from the active player vehicle.
class VehicleDashboardDisplay : public Component {
 public:
  Ref<Image> leftIndicator;
  Ref<Image> rightIndicator;
  Ref<Image> HazardLight;
  Ref<Text> speedText;
  Ref<Text> gearText;
  Ref<Slider> rpmGauge;

  void onAfterFrame() override;

 protected:
  // Sets the indicator lamps; called while there is an active player vehicle
  // and both indicator images exist.
  virtual void updateIndicators(VehicleController& vehicle);
};

// On-screen controls for the desktop and phones: pedals and arrow buttons,
// a steering wheel to drag, or tilt (from the pointer's position across the
// screen, or the Q and E keys). Shows the holder of the current scheme.
class VehicleMobileControls : public Component {
 public:
  Ref<Button> gasPedal, brakePedal, handbrakeButton, leftButton, rightButton;
  Ref<RectTransform> steeringWheel;  // turned by dragging round its centre
  Ref<SceneObject> arrowsHolder, steeringWheelHolder, tiltHolder;
  float maxWheelAngle = 270;  // degrees of the wheel for full lock
  float tiltKeySpeed = 2;     // per second, Q and E

  float wheelAngle() const { return wheelAngle_; }
  float tilt() const { return tilt_; }
  void onFrame() override;
  void onDisable() override;

 private:
  void dragWheel(VehicleSystem& system);
  void readTilt(VehicleSystem& system);
  float wheelAngle_ = 0;
  float tilt_ = 0;
  bool dragging_ = false;
  float lastPointerAngle_ = 0;
};

}  // namespace ov
