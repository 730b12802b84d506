/*
 * Takes the trailer from standing frozen to rolling behind a truck. The first frame captures the
 * joint's authored motions; AttachTrailer later restores them, parents the trailer to the truck
 * and freezes the truck, and the delayed Waitt releases it and informs the screen. While
 * carController is set, physics steps counter roll and pass on the throttle, and frames move the
 * visible wheels after their colliders. AttachTrailer relies on the first frame having run,
 * because that is where the body, the joint and the captured motions are set.
 */
#include "vehicle/TrailerScriptUpdated.h"

#include "presentation/AudioController.h"
#include "state/GameController.h"
#include "vehicle/ScreenController.h"
#include "vehicle/TrailerHitch.h"
#include "vehicle/TruckVehicleController.h"

namespace ov {

namespace {

constexpr float kRestingSpeed = 0.01f;
constexpr double kSettleSeconds = 0.5;

// Recurses to the leaves so that wheels and other child objects change layer together with the
// root.
void setLayerRecursively(SceneObject& o, int layer) {
  o.setLayer(layer);
  for (Transform* child : o.transform().children()) setLayerRecursively(child->object(), layer);
}

// Suspension travel as a fraction: 0 is fully compressed, 1 is fully extended or off the ground.
// With radius 0.5 and suspension distance 0.2, a contact 0.6 below the wheel's origin gives (0.6 -
// 0.5) / 0.2 = 0.5.
float travelOf(WheelCollider& wheel) {
  WheelHit hit;
  if (!wheel.GetGroundHit(hit)) return 1.0f;
  float y = wheel.transform().inverseTransformPoint(hit.point).y;
  return (-y - wheel.radius) / wheel.suspensionDistance;
}

}  // namespace

// --- JointRestrictions --------------------------------------------------------------

void TrailerScriptUpdated::JointRestrictions::Get(const ConfigurableJoint& j) {
  motionX = j.xMotion;
  motionY = j.yMotion;
  motionZ = j.zMotion;
  angularMotionX = j.angularXMotion;
  angularMotionY = j.angularYMotion;
  angularMotionZ = j.angularZMotion;
}

void TrailerScriptUpdated::JointRestrictions::Set(ConfigurableJoint& j) const {
  j.xMotion = motionX;
  j.yMotion = motionY;
  j.zMotion = motionZ;
  j.angularXMotion = angularMotionX;
  j.angularYMotion = angularMotionY;
  j.angularZMotion = angularMotionZ;
}

void TrailerScriptUpdated::JointRestrictions::Reset(ConfigurableJoint& j) const {
  j.xMotion = j.yMotion = j.zMotion = ConfigurableJointMotion::Free;
  j.angularXMotion = j.angularYMotion = j.angularZMotion = ConfigurableJointMotion::Free;
}

// --- lifecycle ------------------------------------------------------------------------

void TrailerScriptUpdated::onCreate() {
  // AttachTrailer schedules this step by its name, so the name here and the one given to callLater
  // must match.
  defineOperation("Waitt", [this] { Waitt(); });
}

void TrailerScriptUpdated::onFirstFrame() {
  Rigidbody* own = get<Rigidbody>();
  if (!own) throw MissingReference("the trailer '" + object().name() + "' has no rigid body");
  own->isKinematic = true;  // stands where it was placed until coupled
  rigid.reset(own);
  joint.reset(getInParent<ConfigurableJoint>());
  // Must precede the DetachTrailer call below, which frees the joint: captured after it, the
  // motions would all be Free and a later coupling would hold nothing.
  jointRestrictions.Get(*joint);
  rigid->interpolation = RigidbodyInterpolation::Interpolate;
  joint->configuredInWorldSpace = true;
  allWheelColliders.clear();
  for (WheelCollider* w : getAllInChildren<WheelCollider>()) {
    allWheelColliders.emplace_back(w);
    // On the centre line (x = 0) a wheel counts as a right wheel.
    (w->transform().localPosition().x < 0 ? leftWheelColliders : rightWheelColliders).emplace_back(w);
  }
  if (!joint->connectedBody) DetachTrailer();
}

void TrailerScriptUpdated::onPhysicsStep() {
  // The joint is the authority here: the flag is derived again in each step from whether a body is
  // connected.
  IsTrailerAttached = static_cast<bool>(joint->connectedBody);
  // COM is a marker object in the scene; its world position is converted because the body takes
  // its centre of mass in local coordinates.
  rigid->setCenterOfMass(transform().inverseTransformPoint(COM->transform().position()));
  if (!carController) return;
  applyAntiRoll();
  // The throttle input itself serves as the torque: 0.6 gives each listed wheel 0.6 while a body
  // is connected, and the factor 0 cancels it otherwise.
  float torque = carController->throttleInput() * (IsTrailerAttached ? 1.0f : 0.0f);
  for (auto& wheel : trailerWheels) wheel.wheelCollider->motorTorque = torque;
}

void TrailerScriptUpdated::applyAntiRoll() {
  // Wheels pair by index; a left wheel without a right partner is left out.
  size_t pairs = std::min(leftWheelColliders.size(), rightWheelColliders.size());
  for (size_t i = 0; i < pairs; ++i) {
    WheelCollider& left = *leftWheelColliders[i];
    WheelCollider& right = *rightWheelColliders[i];
    // Applied twice per pair and step: that doubling is the authored stiffness.
    for (int pass = 0; pass < 2; ++pass) {
      // The more extended side is pushed down and the other up. With travel 0.75 on the left, 0.25
      // on the right and antiRoll 20000, the force is 10000 per pass. A wheel in the air receives
      // none, as it has no ground to work against.
      float force = (travelOf(left) - travelOf(right)) * antiRoll;
      if (left.isGrounded()) rigid->AddForceAtPosition(left.transform().up() * -force, left.transform().position());
      if (right.isGrounded()) rigid->AddForceAtPosition(right.transform().up() * force, right.transform().position());
    }
  }
}

void TrailerScriptUpdated::onFrame() {
  // Both speeds must be low, so a trailer that only swings on the spot still counts as moving and
  // keeps its wheel models updated.
  isSleeping = rigid->velocity().length() < kRestingSpeed && rigid->angularVelocity().length() < kRestingSpeed;
  alignWheelModels();
}

void TrailerScriptUpdated::alignWheelModels() {
  if (isSleeping) return;
  float dt = engine().time().deltaTime;
  for (auto& wheel : trailerWheels) {
    if (!wheel.wheelModel) {
      const std::string& name = object().name();
      engine().log().error(name + " wheel of the " + name + " is missing wheel model. This wheel is disabled");
      setEnabled(false);
      return;
    }
    WheelCollider& collider = *wheel.wheelCollider;
    Transform& at = collider.transform();
    float target;
    WheelHit hit;
    if (collider.GetGroundHit(hit)) {
      float d = dot(at.position() - hit.point, at.up());
      // Compression runs opposite to travelOf: 1 is fully compressed, 0 fully extended. The radius
      // is scaled because d is a world distance.
      target = 1 - (d - collider.radius * at.lossyScale().y) / collider.suspensionDistance;
    } else {
      target = collider.suspensionDistance;
    }
    // Closes a share of 50 * dt of the gap: half of it in a 0.01 s frame, all of it from 0.02 s
    // on. The clamp keeps long frames from overshooting.
    wheel.compression += (target - wheel.compression) * clamp01(dt * 50);
    Transform& model = wheel.wheelModel->transform();
    // Compression 1 puts the model at the collider's origin, 0 puts it one full suspensionDistance
    // below.
    model.setPosition(at.position() + at.up() * ((wheel.compression - 1) * collider.suspensionDistance));
    // One rpm is 360 / 60 = 6 degrees per second, so 100 rpm over 0.02 s adds 12 degrees.
    wheel.wheelRotation += collider.rpm() * 6 * dt;
    Quat world = at.rotation();
    model.setRotation(world * Quat::euler(wheel.wheelRotation, collider.steerAngle, world.z));
  }
}

// --- coupling -------------------------------------------------------------------------

void TrailerScriptUpdated::AttachTrailer(VehicleController& _Carcontroller) {
  // Looked up before anything is changed, so a truck without a hitch leaves the trailer as it
  // stood.
  auto* player = _Carcontroller.get<TrailerHitch>();
  if (!player) throw MissingReference("the truck '" + _Carcontroller.object().name() + "' has no TruckPlayer");
  Transform& couplingPos = player->couplingPosition(GameController::CurrentTrailer);
  setLayerRecursively(object(), PhysicsSystem::of(engine()).requireLayer("Vehicles"));
  carController.reset(&_Carcontroller);
  antiRoll = _Carcontroller.antiRollRearHorizontal;
  // Parenting has to come first, because the local position set next is measured from the new
  // parent.
  transform().setParent(&_Carcontroller.transform(), true);
  transform().setLocalPosition(couplingPos.localPosition());
  joint->connectedBody = _Carcontroller.rigid;
  jointRestrictions.Set(*joint);
  _Carcontroller.attachedTrailer.reset(this);
  // The trailer becomes a simulated body only now that it is in place and the joint is connected.
  rigid->isKinematic = false;
  _Carcontroller.speed = 0;
  _Carcontroller.rigid->isKinematic = true;  // frozen while the coupling settles
  settlingTruck.reset(&_Carcontroller);
  Transform* guide = transform().find("PointerArrowAndLines");
  if (!guide) throw MissingReference("the trailer has no child 'PointerArrowAndLines'");
  guide->object().setActive(false);
  AudioController::Instance().PlaySFX("TrailerAttach");
  callLater("Waitt", kSettleSeconds);
}

// Ends the settling pause. The truck is released before the hitch is looked up, so even a failed
// lookup leaves it free to move.
void TrailerScriptUpdated::Waitt() {
  VehicleController& truck = carController ? *carController : *settlingTruck;
  settlingTruck.reset();
  truck.rigid->isKinematic = false;
  auto* player = truck.get<TrailerHitch>();
  if (!player) throw MissingReference("the truck has no TruckPlayer");
  player->CameraConfig();
  IsTrailerAttached = true;
  screenOf(truck).OnTrailerAttached();
}

// The screen the coupled truck is bound to: the run's or the tutorial's.
ScreenController& TrailerScriptUpdated::screenOf(VehicleController& truck) const {
  // A truck with the game's own layer already knows its screen; a plain vehicle controller has
  // none, so the scene is searched instead.
  if (auto* layer = dynamic_cast<TruckVehicleController*>(&truck)) return layer->screen();
  auto* any = engine().findObjectOfType<ScreenController>();
  if (!any) throw MissingReference("the scene has no screen controller");
  return *any;
}

// Also runs at the first frame for a trailer that starts uncoupled, so it must work with no truck
// set. With all motions freed the joint restrains nothing until AttachTrailer restores them.
void TrailerScriptUpdated::DetachTrailer() {
  carController.reset();
  joint->connectedBody.reset();
  jointRestrictions.Reset(*joint);
}

}  // namespace ov
