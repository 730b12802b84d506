#pragma once
// Physics: rigid bodies, colliders, triggers and contacts, raycast wheels, a
// six-motion joint and 2D overlap triggers for interface shapes.
//
// The world is stepped by the PhysicsSystem at the engine's fixed step (50 Hz),
// so a time scale of 0 stops it. Components describe the world with plain
// fields; the system notices changes (a field, the enabled flag, a parent, a
// layer) at the start of the next step and rebuilds what they affect.
//
// Contacts are reported after each step, to the active components of the
// objects involved (the collider's object and, if different, the object of its
// rigid body):
//   - onTriggerEnter/Stay/Exit(other) when a trigger overlaps another
//     collider (at least one side must belong to a rigid body, or be 2D);
//   - onCollisionEnter(collision) when two solid colliders of different
//     bodies first touch (at least one of them a non-kinematic body).
// A collider that is disabled or destroyed leaves its pairs silently, and
// hears nothing more of the step it was switched off in.
//
// Layers: 32 named layers and a matrix of which layers collide with which;
// the object's layer is read every step.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ov {

class Rigidbody;
class PhysicsSystem;

namespace physics_detail {
struct BodyRecord;
struct ColliderRecord;
struct WheelRecord;
struct JointRecord;
}  // namespace physics_detail

// --- Contacts ------------------------------------------------------------------

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // points from the other collider towards this one
  float separation = 0;
};

// What a component learns about a collision. The pointers are valid during
// the callback only.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, or null
  SceneObject* object = nullptr;   // the other collider's object
  Collider* thisCollider = nullptr;
  Vec3 relativeVelocity;           // velocity of this body minus that of the other, before the impact
  std::vector<ContactPoint> contacts;
  float relativeSpeed() const { return relativeVelocity.length(); }
};

// --- Colliders -------------------------------------------------------------------

// Base of every collider (3D and 2D). `isTrigger` turns it into a sensor that
// reports overlaps and takes no part in the contact solving.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{};  // offset in the object's own coordinates (3D colliders)

  virtual bool is2D() const { return false; }
  // The rigid body this collider moves with: the nearest on its object or a
  // parent, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;

  // The shape as the physics world sees it; the system compares it step by
  // step to notice changes.
  struct ShapeDesc {
    enum class Kind { None, Box, Sphere, Capsule, Mesh, HeightField } kind = Kind::None;
    Vec3 size{};       // box full size; capsule (radius, height, direction)
    float radius = 0;  // sphere
    const void* data = nullptr;  // mesh or height field data (compared by identity)
    uint64_t version = 0;        // bumped by the owner when the data changes
    bool convex = false;
    bool operator==(const ShapeDesc&) const = default;
  };
  virtual ShapeDesc shape() const { return {}; }

 private:
  friend class PhysicsSystem;
  physics_detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  ShapeDesc shape() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ShapeDesc shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // the long axis: 0 = x, 1 = y, 2 = z
  ShapeDesc shape() const override;
};

// Triangles for a mesh collider, in the object's own coordinates.
struct CollisionMesh {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

// A triangle mesh. On a non-kinematic body it acts as its convex hull, as a
// moving concave mesh would not be solid; `convex` asks for the hull always.
class MeshCollider : public Collider {
 public:
  std::shared_ptr<const CollisionMesh> mesh;
  bool convex = false;
  ShapeDesc shape() const override;
};

// Ground from a grid of heights. The grid's first sample sits at the object's
// position (+ center); samples are `size.x / (columns - 1)` apart along x and
// `size.z / (rows - 1)` along z; heights are in metres above the object.
struct HeightGrid {
  int columns = 0;             // samples along x
  int rows = 0;                // samples along z
  std::vector<float> heights;  // rows * columns, row by row (z major)
};

class HeightFieldCollider : public Collider {
 public:
  std::shared_ptr<const HeightGrid> grid;
  Vec3 size{100, 0, 100};  // extent along x and z (y unused)
  ShapeDesc shape() const override;
};

// --- 2D interface shapes ------------------------------------------------------------

// 2D colliders live on interface objects and only report trigger overlaps
// among themselves (enter, stay, exit), e.g. a search area sweeping over map
// markers. Shapes are placed by the object's interface rectangle (its pivot
// and scale, in window pixels) or, without one, by its transform (x, y,
// rotation about z and scale); `offset` is in the object's own units.
class Collider2D : public Collider {
 public:
  Vec2 offset{};
  bool is2D() const override { return true; }
  // The outline in world coordinates (x, y), counter-clockwise or not.
  virtual std::vector<Vec2> worldOutline() const = 0;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  std::vector<Vec2> worldOutline() const override;
};

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;  // a simple polygon, convex or not
  std::vector<Vec2> worldOutline() const override;
};

// True when two simple polygons overlap (touching edges count).
bool polygonsOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b);

// --- Rigid bodies --------------------------------------------------------------------

enum class RigidbodyInterpolation { None, Interpolate };
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A body simulated by the physics world. Its shape is the union of the
// non-trigger colliders on its object and below it (down to the next body).
// Moving its transform from code teleports it (its velocity is kept); a
// kinematic body follows its transform and pushes others.
class Rigidbody : public Component {
 public:
  float mass = 1;
  float drag = 0;            // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(Vec3 w);

  // Centre of mass in the object's own coordinates (0 until set).
  Vec3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(Vec3 local) { centerOfMass_ = local; }
  Vec3 worldCenterOfMass() const;

  // The simulated pose (not interpolated).
  Vec3 position() const;
  Quat rotation() const;
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  // Forces act in the next physics step; asked for during a physics step
  // call, they act in that step.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;
  struct PendingForce {
    Vec3 force, point;  // point only when atPoint
    bool atPoint = false, torque = false;
    ForceMode mode = ForceMode::Force;
  };
  Vec3 centerOfMass_{};
  Vec3 pendingVelocity_{}, pendingAngularVelocity_{};
  bool velocityPending_ = false, angularVelocityPending_ = false;
  std::vector<PendingForce> pendingForces_;
  physics_detail::BodyRecord* record_ = nullptr;
};

// --- Wheels -------------------------------------------------------------------------

// The ground under a wheel: its grip (a factor on the wheel's own grips) and
// its rolling resistance (a share of the wheel's load that holds it back).
struct WheelSurface {
  std::string name = "road";
  float grip = 1;
  float rollingResistance = 0.007f;
  // More of the load per m/s of speed: rough ground shakes a fast truck back.
  float speedResistance = 0;
};

struct WheelHit {
  WheelSurface surface;
  Vec3 point;
  Vec3 normal;
  Vec3 forwardDir;
  Vec3 sidewaysDir;
  float force = 0;         // suspension force, newtons
  float forwardSlip = 0;   // driving or braking demand over the grip available (-1..1 while gripping)
  float sidewaysSlip = 0;  // sideways speed over rolling speed
  Collider* collider = nullptr;
};

// A raycast wheel on a rigid body (on its object or a child). The suspension
// hangs from the wheel object's position along its down axis; the wheel's
// centre is at most `suspensionDistance` below it. The ray skips triggers and
// every body of the same rig (the body, bodies below it, bodies above it that
// carry it, and bodies joined to it) and respects the layer matrix.
class WheelCollider : public Component {
 public:
  float radius = 0.5f;
  float mass = 20;
  float suspensionDistance = 0.3f;
  float spring = 35000;  // N per metre of compression
  float damper = 4500;   // N per metre per second
  float forwardGrip = 1;   // friction coefficient along the wheel
  float sidewaysGrip = 1;  // friction coefficient across the wheel
  float motorTorque = 0;  // N·m, positive drives forward
  float brakeTorque = 0;  // N·m
  float steerAngle = 0;   // degrees about the wheel's up axis
  // Height above the contact point at which the tyre forces act: raising it
  // towards the centre of mass takes the body's roll out of hard turns.
  float forceAppPointDistance = 0;

  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  bool GetGroundHit(WheelHit& hit) const;
  // The wheel's centre and rotation (steer and spin) in the world.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;
  float rpm_ = 0;
  float spinDegrees_ = 0;
  bool grounded_ = false;
  float compression_ = 0;  // metres
  WheelHit hit_;
  Vec3 center_;
  Quat poseRotation_;
  physics_detail::WheelRecord* record_ = nullptr;
};

// --- Joints --------------------------------------------------------------------------

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

// Holds the body on its object to `connectedBody` (or to the world when none
// and some motion is not Free). The joint frame sits at `anchor` with its x
// axis along `axis` and y along `secondaryAxis`; these are in the object's own
// coordinates, or in world coordinates when `configuredInWorldSpace`. The
// bodies keep the relative pose they have when the joint is (re)built, which
// happens whenever the connected body or a setting changes.
class ConfigurableJoint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  Vec3 anchor{};
  Vec3 axis{1, 0, 0};
  Vec3 secondaryAxis{0, 1, 0};
  bool configuredInWorldSpace = false;
  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
  float linearLimit = 0;        // metres, for every Limited linear motion
  float lowAngularXLimit = 0;   // degrees
  float highAngularXLimit = 0;  // degrees
  float angularYLimit = 0;      // degrees, symmetric
  float angularZLimit = 0;      // degrees, symmetric

  // The rigid body this joint acts on (on the same object).
  Rigidbody* body() const { return get<Rigidbody>(); }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;
  physics_detail::JointRecord* record_ = nullptr;
};

// --- Queries --------------------------------------------------------------------------

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

constexpr uint32_t kAllLayers = 0xffffffffu;

// --- The system ---------------------------------------------------------------------------

class PhysicsSystem : public EngineSystem {
 public:
  static constexpr int kLayerCount = 32;

  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;

  // The engine's physics system, added on first use.
  static PhysicsSystem& of(Engine& engine);

  Engine& engine() const { return engine_; }

  // --- Layers ---------------------------------------------------------------
  void defineLayer(int index, const std::string& name);
  // -1 for a name no layer has.
  int layerNamed(const std::string& name) const;
  // Like layerNamed, but a missing name is an error (scene data).
  int requireLayer(const std::string& name) const;
  const std::string& layerName(int index) const;
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  uint32_t layerMaskOf(int layer) const { return collisionMask_[layer & 31]; }

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);

  // What the ground is where a wheel touches it (the hit point and the collider
  // hit). Asked again once the wheel has moved on a metre; none: WheelSurface{}.
  using SurfaceResolver = std::function<WheelSurface(Vec3 point, const Collider* collider)>;
  void setSurfaceResolver(SurfaceResolver resolver);

  // Closest hit along a ray against solid colliders (and triggers when asked).
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
               uint32_t layerMask = kAllLayers, bool hitTriggers = false);

  // Statistics for tests and the debug overlay.
  size_t bodyCount() const;
  size_t colliderCount() const;
  long stepCount() const { return steps_; }

  // --- EngineSystem ----------------------------------------------------------
  void beginFrame() override;
  void physicsStep(float dt) override;
  void endFrame() override;
  void sceneUnloaded() override;

  // Registration, called by the components.
  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  void add(WheelCollider& w);
  void remove(WheelCollider& w);
  void add(ConfigurableJoint& j);
  void remove(ConfigurableJoint& j);

  struct Impl;

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  std::array<std::string, kLayerCount> layerNames_;
  std::array<uint32_t, kLayerCount> collisionMask_;
  Vec3 gravity_{0, -9.81f, 0};
  long steps_ = 0;
};

}  // namespace ov
