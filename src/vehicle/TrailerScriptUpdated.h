#pragma once
// The trailer: its body, the joint to the truck, its wheels and their
// visible models. Couples when the truck's coupling point backs into its
// marker, uncouples on the truck's detach command, keeps the trailer upright
// with anti-roll forces and turns the wheel models with the wheel colliders.
#include <vector>

#include "platform/physics.h"
#include "platform/vehicle.h"

namespace ov {

class ScreenController;

class TrailerScriptUpdated : public VehicleTrailer {
 public:
  struct TrailerWheel {
    Ref<WheelCollider> wheelCollider;
    Ref<SceneObject> wheelModel;
    float compression = 0;    // smoothed suspension state
    float wheelRotation = 0;  // degrees of spin so far
    void AddTorque(float torque) { wheelCollider->motorTorque = torque; }
  };

  // The joint's six motions as authored.
  struct JointRestrictions {
    ConfigurableJointMotion motionX{}, motionY{}, motionZ{};
    ConfigurableJointMotion angularMotionX{}, angularMotionY{}, angularMotionZ{};
    void Get(const ConfigurableJoint& joint);
    void Set(ConfigurableJoint& joint) const;
    void Reset(ConfigurableJoint& joint) const;  // all Free; the captured values stay
  };

  Ref<VehicleController> carController;
  // The truck frozen by the coupling, kept apart from carController so that a
  // detach during the settle cannot leave it frozen for good.
  Ref<VehicleController> settlingTruck;
  Ref<Rigidbody> rigid;
  Ref<ConfigurableJoint> joint;
  Ref<SceneObject> COM;
  bool isSleeping = false;
  std::vector<TrailerWheel> trailerWheels;
  std::vector<Ref<WheelCollider>> allWheelColliders;
  std::vector<Ref<WheelCollider>> leftWheelColliders;
  std::vector<Ref<WheelCollider>> rightWheelColliders;
  float antiRoll = 20000;
  float ydiff = 0;  // spawn height offset, used by the run's start-up
  bool IsTrailerAttached = false;
  JointRestrictions jointRestrictions;

  void AttachTrailer(VehicleController& _Carcontroller);
  void DetachTrailer() override;
  void Waitt();

  void onCreate() override;
  void onFirstFrame() override;
  void onPhysicsStep() override;
  void onFrame() override;

 private:
  ScreenController& screenOf(VehicleController& truck) const;
  void applyAntiRoll();
  void alignWheelModels();
};

}  // namespace ov
