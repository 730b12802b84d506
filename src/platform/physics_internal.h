#pragma once
// What the pieces of the physics system share: the conversions between our
// maths and Bullet's, the ray callback, the records that bind components to
// Bullet objects, and PhysicsSystem::Impl, whose members are defined in the
// file of the part they serve (named beside each group below).
#include "platform/physics.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ov {

namespace physics_detail {

inline constexpr float kTimeEpsilon = 1e-6f;
inline constexpr float kCenterOfMassTolerance = 1e-4f;
// Solid contacts count from this separation; triggers need a true overlap.
inline constexpr float kSolidContactDistance = 0.01f;
inline constexpr float kTriggerContactDistance = 0.0f;

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 ov3(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ovq(const btQuaternion& q) { return Quat{float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline btTransform poseOf(const Transform& t) { return btTransform(bt(t.rotation()), bt(t.position())); }
inline Vec3 absVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline float maxComponent(Vec3 v) { return std::max({v.x, v.y, v.z}); }
inline bool near(Vec3 a, Vec3 b, float tolerance) { return (a - b).length() <= tolerance; }

// The closest hit of a ray. Bullet meets convex shapes by a convex cast whose
// tolerance grows with the shape, so a box a kilometre or more across (a
// ground) now and then lets a short wheel ray through, and the wheel drops
// for a step. Boxes are met here by the exact slab test instead; every other
// shape goes through Bullet.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
    // Bullet's default cast is off by millimetres, which a damper turns into jitter.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  // Whether the ray may meet this object at all.
  virtual bool admits(const btCollisionObject& o) const = 0;

  bool needsCollision(btBroadphaseProxy* proxy) const final {
    const auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!admits(o)) return false;
    if (o.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    const_cast<ClosestRay*>(this)->meetBox(o, *static_cast<const btBoxShape*>(o.getCollisionShape()));
    return false;
  }

 private:
  void meetBox(const btCollisionObject& o, const btBoxShape& box) {
    const btTransform& pose = o.getWorldTransform();
    btTransform toLocal = pose.inverse();
    btVector3 from = toLocal * m_rayFromWorld, to = toLocal * m_rayToWorld;
    btVector3 half = box.getHalfExtentsWithMargin();
    btScalar fraction = m_closestHitFraction;
    btVector3 normal(0, 0, 0);
    if (!btRayAabb(from, to, -half, half, fraction, normal) || fraction >= m_closestHitFraction) return;
    // The slab test's normal points into the box; from inside, the box faces the ray.
    normal = normal.fuzzyZero() ? (from - to).normalized() : -normal;
    m_closestHitFraction = fraction;
    m_collisionObject = &o;
    m_hitNormalWorld = pose.getBasis() * normal;
    m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
  }
};

// What a Bullet collision object stands for: a body (its compound holds the
// solid colliders) or one standalone collider (static solid or trigger).
struct ObjectTag {
  BodyRecord* body = nullptr;
  ColliderRecord* standalone = nullptr;
};

struct ColliderRecord {
  Collider* collider = nullptr;
  Ref<Collider> ref;
  // Binding: what the current Bullet objects were built from.
  bool built = false;
  BodyRecord* owner = nullptr;
  bool trigger = false;
  Collider::ShapeDesc desc;
  Vec3 scale{1, 1, 1};
  Vec3 center{};
  Transform* parentSeen = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  btTransform shapeOffset = btTransform::getIdentity();  // from the object's frame to the shape's
  // Standalone object (static solid, or any trigger).
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  int layer = 0;
  Vec3 lastPosition{};
  Quat lastRotation{};
  uint64_t stampSeen = 0;  // the transform's world stamp when scale and pose were last read
  // In its body's compound.
  btTransform childPose = btTransform::getIdentity();
};

struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> children;  // compound order
  ObjectTag tag;
  bool inWorld = false;
  bool shapeDirty = true;
  bool kinematic = false;
  float mass = 1;
  Vec3 com{};
  int layer = 0;
  int depth = 0;
  BodyRecord* rigRoot = nullptr;
  Transform* parentSeen = nullptr;
  bool written = false;
  Vec3 writtenLocalPosition{};
  Quat writtenLocalRotation{};
  btTransform previousPose = btTransform::getIdentity();
  Vec3 preStepVelocity{};
  int groundedWheels = 0;
  int brakedWheels = 0;  // grounded wheels with a brake on
};

struct WheelRecord {
  WheelCollider* wheel = nullptr;
  float previousCompression = 0;
  WheelSurface surface;
  Vec3 surfaceAt{1e30f, 0, 0};  // where `surface` was last asked
  const Collider* surfaceOf = nullptr;
};

struct JointSignature {
  const void* bodyA = nullptr;
  const void* bodyB = nullptr;
  Vec3 comA{}, comB{};
  Vec3 anchor{}, axis{}, secondaryAxis{};
  bool worldSpace = false;
  std::array<ConfigurableJointMotion, 6> motions{};
  std::array<float, 5> limits{};
  bool operator==(const JointSignature&) const = default;
};

struct JointRecord {
  ConfigurableJoint* joint = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  JointSignature built;
  bool hasBuilt = false;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;
};

// Contact and algorithm pools for the world (physics_world.cpp).
btDefaultCollisionConstructionInfo collisionPools();

}  // namespace physics_detail

struct PhysicsSystem::Impl {
  using ObjectTag = physics_detail::ObjectTag;
  using BodyRecord = physics_detail::BodyRecord;
  using ColliderRecord = physics_detail::ColliderRecord;
  using WheelRecord = physics_detail::WheelRecord;
  using JointRecord = physics_detail::JointRecord;
  using JointSignature = physics_detail::JointSignature;

  PhysicsSystem& system;
  PhysicsSystem::SurfaceResolver surfaceResolver;
  btDefaultCollisionConfiguration configuration{physics_detail::collisionPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  struct PairFilter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      return impl->shouldPair(static_cast<btCollisionObject*>(a->m_clientObject),
                              static_cast<btCollisionObject*>(b->m_clientObject));
    }
  } filter;

  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<WheelRecord>> wheels;
  std::vector<std::unique_ptr<JointRecord>> joints;
  bool bindingsDirty = true;
  bool worldFiltersDirty = false;

  // Interpolation: the engine's step count for this frame, mirrored.
  double accumulator = 0;
  int stepsThisFrame = 0;
  int stepsDone = 0;
  float alpha = 0;

  // Contact pairs of the last step.
  struct PairKey {
    const Collider* a;
    const Collider* b;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
  };
  struct PairState {
    Ref<Collider> a, b;
    bool trigger = false;
    bool is2D = false;
    std::vector<ContactPoint> contacts;  // normals from b towards a
  };
  std::map<PairKey, PairState> pairs;

  struct Event {
    enum Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter } kind;
    Ref<Collider> a, b;
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity;  // a minus b
  };

  explicit Impl(PhysicsSystem& s);
  ~Impl();

  // --- lookups ------------------------------------------------------------
  static ObjectTag* tagOf(const btCollisionObject* o) { return static_cast<ObjectTag*>(o->getUserPointer()); }

  BodyRecord* bodyOf(const ObjectTag* t) const { return t->body ? t->body : t->standalone->owner; }

  int layerOf(const ObjectTag* t) const { return t->body ? t->body->layer : t->standalone->layer; }

  bool isTrigger(const ObjectTag* t) const { return t->standalone && t->standalone->trigger; }

  bool isDynamic(const BodyRecord* b) const { return b && !b->kinematic; }

  bool shouldPair(const btCollisionObject* oa, const btCollisionObject* ob) const {
    const ObjectTag* a = tagOf(oa);
    const ObjectTag* b = tagOf(ob);
    if (!a || !b) return false;
    BodyRecord* ba = bodyOf(a);
    BodyRecord* bb = bodyOf(b);
    if (ba && ba == bb) return false;
    if (a->body && a->body->children.empty()) return false;
    if (b->body && b->body->children.empty()) return false;
    bool ta = isTrigger(a), tb = isTrigger(b);
    if (ta || tb) {
      if (!ba && !bb) return false;  // two static shapes never report
    } else if (!isDynamic(ba) && !isDynamic(bb)) {
      return false;  // static and kinematic shapes pass through each other
    }
    return system.layersCollide(layerOf(a), layerOf(b));
  }

  Collider* colliderAt(const btCollisionObject* o, int childIndex) const {
    const ObjectTag* t = tagOf(o);
    if (!t) return nullptr;
    if (t->standalone) return t->standalone->collider;
    auto& kids = t->body->children;
    if (kids.empty()) return nullptr;
    if (childIndex >= 0 && size_t(childIndex) < kids.size()) return kids[childIndex]->collider;
    return kids.front()->collider;
  }

  // --- registration, layers and the step (physics_world.cpp) -------------------
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void refilter(btCollisionObject* o);
  void step(float dt);

  // --- 3D colliders (colliders.cpp) ------------------------------------------------
  void unbuild(ColliderRecord& r);
  bool makeShape(ColliderRecord& r);
  Rigidbody* nearestBody(const Collider& c) const;
  void syncCollider(ColliderRecord& r);
  void makeStandalone(ColliderRecord& r);
  void syncStandalone(ColliderRecord& r, bool moved);

  // --- bodies and forces (rigidbodies.cpp) ---------------------------------------------
  btTransform objectPoseOf(const BodyRecord& b) const {
    return b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -physics_detail::bt(b.com));
  }

  void rebuildCompound(BodyRecord& b) { b.shapeDirty = true; }
  void applyCompound(BodyRecord& b);
  void updateMass(BodyRecord& b);
  void removeBodyFromWorld(BodyRecord& b);
  void createBody(BodyRecord& b);
  void applyKinematicFlags(BodyRecord& b);
  void markWritten(BodyRecord& b);
  void syncBody(BodyRecord& b, float dt);
  void teleport(BodyRecord& b, const btTransform& pose);
  void refreshChildPoses(BodyRecord& b);
  void moveCenterOfMass(BodyRecord& b, Vec3 com);
  void computeRigs();
  void applyForces(BodyRecord& b);
  void writeBack(bool interpolate);

  // --- wheels (wheel_model.cpp) -----------------------------------------------------------
  std::vector<const BodyRecord*> jointPartners(const BodyRecord* rig) const;
  void stepWheels(float dt);
  void applyWheel(WheelCollider* wp, WheelRecord& wr, BodyRecord* b, Vec3 origin, Vec3 up, Vec3 forward, bool hit,
                  float distance, Vec3 point, Vec3 normal, Collider* hitCollider, float dt);
  const WheelSurface& surfaceUnder(WheelRecord& wr, Vec3 point, const Collider* collider);
  void driveWheel(WheelCollider& w, BodyRecord& b, Vec3 up, Vec3 f, Vec3 side, float load, Vec3 point, float radius,
                  float dt);

  // --- joints (joints.cpp) -------------------------------------------------------------------
  void dropConstraint(JointRecord& j);
  JointSignature signatureOf(const ConfigurableJoint& j, BodyRecord* a, BodyRecord* b) const;
  void syncJoint(JointRecord& jr);

  // --- contacts (contacts.cpp; the 2D pairs in ui_colliders.cpp) ------------------------------
  void forgetPairsOf(const Collider* c);
  std::map<PairKey, PairState> gatherContacts();
  void gather2D(std::map<PairKey, PairState>& now);
  Vec3 preStepVelocityOf(const Collider* c) const;
  std::vector<Event> diffPairs(std::map<PairKey, PairState>& now);
  static std::vector<SceneObject*> listenersOf(Collider& c);
  void tell(Collider& self, const std::function<void(Component&)>& call, const char* what);
  void dispatch(std::vector<Event>& events);
};

}  // namespace ov
