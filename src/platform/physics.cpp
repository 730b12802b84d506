/*
 * Runs rigid bodies, triggers, wheels and joints on a Bullet world, with a separate polygon test
 * for 2D triggers. Components register when enabled and get a record that ties them to their
 * Bullet objects. A fixed step compares the records with the components, rebuilds what changed,
 * applies forces and wheels, steps Bullet, writes poses back and then reports contacts. Because
 * changes are picked up at the next step, a new body's velocity waits on its component until the
 * Bullet body exists. At frame start the engine's step count is predicted, so that the frame's
 * last step can leave interpolated poses.
 */
#include "platform/physics.h"

#include "platform/ui.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace ov {

namespace {

// Slack for the step count in beginFrame, so that rounding in the accumulated time does not cost a
// step.
constexpr float kTimeEpsilon = 1e-6f;
// Shifts of the centre of mass below this are ignored, which spares the body a new mass and new
// child poses.
constexpr float kCenterOfMassTolerance = 1e-4f;
// Solid contacts count from this separation; triggers need a true overlap.
constexpr float kSolidContactDistance = 0.01f;
constexpr float kTriggerContactDistance = 0.0f;

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 ov3(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat ovq(const btQuaternion& q) { return Quat{float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
// Position and rotation without scale: a Bullet transform is rigid, so scale has to be built into
// the shapes instead.
btTransform poseOf(const Transform& t) { return btTransform(bt(t.rotation()), bt(t.position())); }
Vec3 absVec(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float maxComponent(Vec3 v) { return std::max({v.x, v.y, v.z}); }
bool near(Vec3 a, Vec3 b, float tolerance) { return (a - b).length() <= tolerance; }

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

  // Called by Bullet for an object before its own narrow test. A box is measured right here and
  // then refused, so Bullet does not test it a second time. The method is const in Bullet's
  // interface, hence the cast to record the hit.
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
    // The ray is moved into the box's own frame, where the box is axis-aligned around the origin
    // and a slab test is exact.
    btVector3 half = box.getHalfExtentsWithMargin();
    btScalar fraction = m_closestHitFraction;
    btVector3 normal(0, 0, 0);
    // The fraction goes in as the nearest hit so far and comes out as the entry point. A box that
    // is farther away, or equally far, leaves the earlier hit in place, so the order in which
    // objects are met does not matter.
    if (!btRayAabb(from, to, -half, half, fraction, normal) || fraction >= m_closestHitFraction) return;
    // The slab test's normal points into the box; from inside, the box faces the ray.
    normal = normal.fuzzyZero() ? (from - to).normalized() : -normal;
    m_closestHitFraction = fraction;
    m_collisionObject = &o;
    m_hitNormalWorld = pose.getBasis() * normal;
    m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
  }
};

}  // namespace

namespace physics_detail {

// What a Bullet collision object stands for: a body (its compound holds the
// solid colliders) or one standalone collider (static solid or trigger).
struct ObjectTag {
  // One of the two pointers is set, and the other stays null; the lookups in Impl branch on that.
  BodyRecord* body = nullptr;
  ColliderRecord* standalone = nullptr;
};

// Holds a collider's Bullet objects together with the values they were built from. syncCollider
// compares those values with the component at each step and rebuilds on a difference.
struct ColliderRecord {
  Collider* collider = nullptr;
  Ref<Collider> ref;
  // Binding: what the current Bullet objects were built from.
  bool built = false;
  // The body the collider belongs to. A trigger has an owner too, although it keeps its own
  // collision object and is not part of the compound.
  BodyRecord* owner = nullptr;
  bool trigger = false;
  Collider::ShapeDesc desc;
  Vec3 scale{1, 1, 1};
  Vec3 center{};
  Transform* parentSeen = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  // Bullet reads triangle data in place, so the vertex and index arrays have to live as long as
  // the shape that points at them.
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

// Bullet puts a body's origin at its centre of mass, while the game's object has its own origin.
// The body and previousPose use the first frame and the written pose uses the second; com converts
// between them.
struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  // The position in this list is also the child index in the compound, which is how a contact is
  // traced back to its collider. Both have to change together.
  std::vector<ColliderRecord*> children;  // compound order
  ObjectTag tag;
  bool inWorld = false;
  // Set when the list of children changes; the compound itself is refilled by applyCompound during
  // the next step.
  bool shapeDirty = true;
  bool kinematic = false;
  float mass = 1;
  Vec3 com{};
  int layer = 0;
  int depth = 0;
  // The outermost enabled body above this one, or the body itself. Wheel rays use it to ignore
  // their own vehicle.
  BodyRecord* rigRoot = nullptr;
  Transform* parentSeen = nullptr;
  // The local pose that physics last put on the transform. A transform that differs from it has
  // been moved by code, which makes the body follow the transform instead of the other way round.
  bool written = false;
  Vec3 writtenLocalPosition{};
  Quat writtenLocalRotation{};
  // The pose before the latest step, used as the starting point of the interpolation.
  btTransform previousPose = btTransform::getIdentity();
  // Velocity just before the solver runs. Afterwards an impact has already changed it, so
  // collision events take their relative velocity from here.
  Vec3 preStepVelocity{};
  int groundedWheels = 0;
  int brakedWheels = 0;  // grounded wheels with a brake on
};

// What a wheel must remember between steps: the last compression, from which the damper gets its
// speed, and the last surface answer.
struct WheelRecord {
  WheelCollider* wheel = nullptr;
  float previousCompression = 0;
  WheelSurface surface;
  Vec3 surfaceAt{1e30f, 0, 0};  // where `surface` was last asked
  const Collider* surfaceOf = nullptr;
};

// The inputs a constraint is built from. While the signature stays equal the constraint is kept,
// because a rebuild would take the bodies' current poses as the joint's new zero.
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

}  // namespace physics_detail

using namespace physics_detail;

// --- Shapes ------------------------------------------------------------------------

Collider::ShapeDesc BoxCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.size = size;
  return d;
}

Collider::ShapeDesc SphereCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.radius = radius;
  return d;
}

Collider::ShapeDesc CapsuleCollider::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  // The size fields are borrowed here for radius, height and axis number (0 is x, 1 is y, 2 is z);
  // makeShape unpacks them in the same order.
  d.size = {radius, height, float(direction)};
  return d;
}

Collider::ShapeDesc MeshCollider::shape() const {
  ShapeDesc d;
  // Without a mesh the kind is None, for which makeShape builds nothing.
  d.kind = mesh ? ShapeDesc::Kind::Mesh : ShapeDesc::Kind::None;
  d.data = mesh.get();
  d.convex = convex;
  return d;
}

Collider::ShapeDesc HeightFieldCollider::shape() const {
  ShapeDesc d;
  // A cell needs two samples in each direction, and the height list has to match the grid exactly:
  // 3 columns by 4 rows need 12 values. Anything else would let Bullet read past the list or
  // divide by zero in the spacing.
  bool usable = grid && grid->columns >= 2 && grid->rows >= 2 &&
                grid->heights.size() == size_t(grid->columns) * size_t(grid->rows);
  d.kind = usable ? ShapeDesc::Kind::HeightField : ShapeDesc::Kind::None;
  d.data = grid.get();
  d.size = size;
  return d;
}

// --- 2D ---------------------------------------------------------------------------

namespace {

// Interface elements are placed by their rectangle (window pixels, y down);
// other objects by their transform.
std::vector<Vec2> placeOutline(const Transform& t, Vec2 offset, const std::vector<Vec2>& local) {
  std::vector<Vec2> out;
  out.reserve(local.size());
  if (auto* rect = t.object().get<RectTransform>()) {
    // Local points have y up while the window has y down, hence the subtraction. With the origin
    // at y 100 and a scale of 2, a point at local y 10 lands at 80.
    auto f = rect->frame();
    for (Vec2 p : local)
      out.push_back({f.origin.x + f.scale.x * (p.x + offset.x), f.origin.y - f.scale.y * (p.y + offset.y)});
    return out;
  }
  for (Vec2 p : local) {
    Vec3 w = t.transformPoint({p.x + offset.x, p.y + offset.y, 0});
    out.push_back({w.x, w.y});
  }
  return out;
}

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Each segment's ends must lie on opposite sides of the other's line. For (0,0)-(2,2) against
// (0,2)-(2,0) the four signed areas are -4, 4, 4 and -4, so they cross. An area of exactly 0 means
// that an end lies on the other line, and it counts if it also lies within that segment's bounds;
// touching is therefore an intersection.
bool segmentsIntersect(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
  auto orient = [](Vec2 a, Vec2 b, Vec2 c) { return cross2(b - a, c - a); };
  auto onSegment = [](Vec2 a, Vec2 b, Vec2 c) {
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
  };
  float d1 = orient(q1, q2, p1), d2 = orient(q1, q2, p2), d3 = orient(p1, p2, q1), d4 = orient(p1, p2, q2);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  if (d1 == 0 && onSegment(q1, q2, p1)) return true;
  if (d2 == 0 && onSegment(q1, q2, p2)) return true;
  if (d3 == 0 && onSegment(p1, p2, q1)) return true;
  if (d4 == 0 && onSegment(p1, p2, q2)) return true;
  return false;
}

// Counts how many edges lie to the right of the point; an odd number means inside. The y
// comparison puts a vertex at the point's height on one side only, so it is not counted twice, and
// it skips level edges, which would divide by zero.
bool pointInPolygon(Vec2 p, const std::vector<Vec2>& poly) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 &a = poly[i], &b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

// Compares every edge of one outline with every edge of the other. If none cross, the outlines are
// either apart or one lies wholly inside the other, so testing a single corner of each settles it.
// Fewer than three points enclose no area and never overlap.
bool polygonsOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  if (a.size() < 3 || b.size() < 3) return false;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j)
      if (segmentsIntersect(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
  return pointInPolygon(a[0], b) || pointInPolygon(b[0], a);
}

std::vector<Vec2> BoxCollider2D::worldOutline() const {
  Vec2 h = size * 0.5f;
  return placeOutline(transform(), offset, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
}

std::vector<Vec2> PolygonCollider2D::worldOutline() const { return placeOutline(transform(), offset, points); }

// --- The world ------------------------------------------------------------------------

// Contact and algorithm pools sized for a scene of a few vehicles among
// static colliders: Bullet's default (4,096 of each, about 4.5 MB) is made for
// large simulations, and a pool that runs out takes its further entries from
// the heap.
static btDefaultCollisionConstructionInfo collisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsSystem::Impl {
  PhysicsSystem& system;
  PhysicsSystem::SurfaceResolver surfaceResolver;
  // Declaration order matters for these members: the dispatcher takes the configuration, and the
  // world takes all four, so they are built before it and destroyed after it.
  btDefaultCollisionConfiguration configuration{collisionPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  // Bullet asks this filter when two bounds start to overlap. The answer is kept with the pair, so
  // a change in layer or in kinematic state needs the pair made anew.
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
  // Set when a body comes or goes, which can change the owner of colliders that were not touched
  // themselves. Starts true, and step clears it after the colliders are synced.
  bool bindingsDirty = true;
  bool worldFiltersDirty = false;

  // Interpolation: the engine's step count for this frame, mirrored.
  double accumulator = 0;
  int stepsThisFrame = 0;
  // Steps run so far in this frame; when it reaches stepsThisFrame, the poses are written
  // interpolated.
  int stepsDone = 0;
  float alpha = 0;

  // Contact pairs of the last step.
  struct PairKey {
    // The collider at the lower address is stored first, so a pair has one key whichever way round
    // it is found.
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
  // Kept from one step to the next so that diffPairs can tell a new contact from a lasting or an
  // ended one.
  std::map<PairKey, PairState> pairs;

  explicit Impl(PhysicsSystem& s) : system(s) {
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bullet then refreshes bounds for active objects only, which saves work on static scenery. In
    // exchange, code that moves a static or sleeping object has to call updateSingleAabb itself.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(bt(s.gravity()));
  }

  // The record lists are declared after the world and so are destroyed before it. The world holds
  // plain pointers to their objects, which are therefore taken out first, constraints ahead of the
  // bodies they join.
  ~Impl() {
    for (auto& j : joints) dropConstraint(*j);
    for (auto& c : colliders) unbuild(*c);
    for (auto& b : bodies) removeBodyFromWorld(*b);
  }

  // --- lookups ------------------------------------------------------------
  static ObjectTag* tagOf(const btCollisionObject* o) { return static_cast<ObjectTag*>(o->getUserPointer()); }

  // A standalone trigger answers with the body it hangs under, and static scenery with null.
  BodyRecord* bodyOf(const ObjectTag* t) const { return t->body ? t->body : t->standalone->owner; }

  int layerOf(const ObjectTag* t) const { return t->body ? t->body->layer : t->standalone->layer; }

  bool isTrigger(const ObjectTag* t) const { return t->standalone && t->standalone->trigger; }

  bool isDynamic(const BodyRecord* b) const { return b && !b->kinematic; }

  // Decides whether two objects may meet at all. Parts of the same body are refused, and so is a
  // body without solid colliders. A trigger needs a body on at least one side, kinematic or not; a
  // solid pair needs a dynamic one. So a kinematic lift does not touch static ground but does set
  // off a static trigger. The layer matrix has the last word.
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

  // A body's contacts name the compound child they touched. An index outside the list, such as the
  // -1 that ray tests pass, falls back to the first child.
  Collider* colliderAt(const btCollisionObject* o, int childIndex) const {
    const ObjectTag* t = tagOf(o);
    if (!t) return nullptr;
    if (t->standalone) return t->standalone->collider;
    auto& kids = t->body->children;
    if (kids.empty()) return nullptr;
    if (childIndex >= 0 && size_t(childIndex) < kids.size()) return kids[childIndex]->collider;
    return kids.front()->collider;
  }

  // --- registration ----------------------------------------------------------
  void addCollider(Collider& c) {
    if (c.record_) return;
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &c;
    r->ref.reset(&c);
    c.record_ = r.get();
    colliders.push_back(std::move(r));  // unbuilt: its own binding is looked up at the next step
  }

  void removeCollider(Collider& c) {
    ColliderRecord* r = c.record_;
    if (!r) return;
    // The pairs are dropped before the next comparison, so a collider that is switched off causes
    // no trigger exit.
    forgetPairsOf(&c);
    unbuild(*r);
    c.record_ = nullptr;
    std::erase_if(colliders, [&](auto& p) { return p.get() == r; });
  }

  void addBody(Rigidbody& rb) {
    if (rb.record_) return;
    auto r = std::make_unique<BodyRecord>();
    r->rigidbody = &rb;
    // The Bullet body will carry a pointer to this tag. The record lives in a unique_ptr, so the
    // address holds while the list grows.
    r->tag.body = r.get();
    r->compound = std::make_unique<btCompoundShape>(true, 4);
    rb.record_ = r.get();
    bodies.push_back(std::move(r));
    // Colliders that were static, or belonged to a body higher up, may now belong to this one.
    bindingsDirty = true;
  }

  void removeBody(Rigidbody& rb) {
    BodyRecord* r = rb.record_;
    if (!r) return;
    // Constraints point at the Bullet body, so they go before it does. Dropping one also clears
    // its built mark, and the next step decides again what the joint can hold.
    for (auto& j : joints)
      if (j->a == r || j->b == r) dropConstraint(*j);
    // Its colliders become static (or join a body further up) at the next step.
    for (auto& c : colliders)
      if (c->owner == r) unbuild(*c);
    removeBodyFromWorld(*r);
    r->body.reset();
    rb.record_ = nullptr;
    std::erase_if(bodies, [&](auto& p) { return p.get() == r; });
    bindingsDirty = true;
  }

  // --- colliders -----------------------------------------------------------------
  void unbuild(ColliderRecord& r) {
    // The world has to let go of the object before it is freed.
    if (r.object) {
      world.removeCollisionObject(r.object.get());
      r.object.reset();
    }
    if (r.owner) {
      auto& kids = r.owner->children;
      // A trigger, or a collider whose shape could not be made, has an owner without being among
      // its children; then the compound is left alone.
      if (std::find(kids.begin(), kids.end(), &r) != kids.end()) {
        kids.erase(std::remove(kids.begin(), kids.end(), &r), kids.end());
        rebuildCompound(*r.owner);
      }
    }
    r.owner = nullptr;
    r.shape.reset();
    r.meshArray.reset();
    r.built = false;
  }

  bool makeShape(ColliderRecord& r) {
    using Kind = Collider::ShapeDesc::Kind;
    const auto& d = r.desc;
    Vec3 s = absVec(r.scale);
    // The centre takes the signed scale while the sizes take its absolute value. With scale x -2,
    // a centre at x 1 moves to -2 and a box of size 3 gets a half extent of 3: mirrored in place,
    // but not inside out.
    r.shapeOffset = btTransform(btQuaternion::getIdentity(), bt(r.center.scaled(r.scale)));
    switch (d.kind) {
      case Kind::None:
        return false;
      case Kind::Box:
        r.shape = std::make_unique<btBoxShape>(bt(absVec(d.size.scaled(s)) * 0.5f));
        return true;
      case Kind::Sphere:
        // A sphere cannot be stretched, so the largest axis scale applies to all of it.
        r.shape = std::make_unique<btSphereShape>(std::fabs(d.radius) * maxComponent(s));
        return true;
      case Kind::Capsule: {
        int axis = std::clamp(int(d.size.z), 0, 2);
        float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
        float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float radius = std::fabs(d.size.x) * across;
        // The height covers the whole capsule, but Bullet wants only the distance between the
        // centres of the two caps. Radius 0.5 and height 2 give 2 - 1 = 1. A height shorter than
        // the caps gives 0, which is a sphere.
        float middle = std::max(0.0f, std::fabs(d.size.y) * along - 2 * radius);
        if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(radius, middle);
        else if (axis == 1) r.shape = std::make_unique<btCapsuleShape>(radius, middle);
        else r.shape = std::make_unique<btCapsuleShapeZ>(radius, middle);
        return true;
      }
      case Kind::Mesh: {
        auto* mesh = static_cast<const CollisionMesh*>(d.data);
        if (mesh->vertices.empty()) return false;
        // Bullet's triangle mesh shape is meant for things that do not move by forces, so a
        // dynamic body gets the convex hull even when the collider does not ask for one.
        bool hull = d.convex || isDynamic(r.owner);
        if (hull) {
          auto h = std::make_unique<btConvexHullShape>();
          // Scale is multiplied into the points, and the bounds are worked out once after the last
          // point rather than for each.
          for (Vec3 v : mesh->vertices) h->addPoint(bt(v.scaled(r.scale)), false);
          h->recalcLocalAabb();
          r.shape = std::move(h);
          return true;
        }
        if (mesh->indices.size() < 3) return false;
        r.meshVertices.clear();
        for (Vec3 v : mesh->vertices) {
          Vec3 w = v.scaled(r.scale);
          r.meshVertices.insert(r.meshVertices.end(), {w.x, w.y, w.z});
        }
        // A trailing incomplete triangle is cut off: 10 indices become 9.
        r.meshIndices.assign(mesh->indices.begin(), mesh->indices.begin() + (mesh->indices.size() / 3) * 3);
        // An index outside the vertex list rejects the whole mesh, since Bullet does not check
        // indices when it reads the vertices.
        for (int& i : r.meshIndices)
          if (i < 0 || size_t(i) >= mesh->vertices.size()) return false;
        r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            int(r.meshIndices.size() / 3), r.meshIndices.data(), int(3 * sizeof(int)), int(mesh->vertices.size()),
            r.meshVertices.data(), int(3 * sizeof(btScalar)));
        r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
        return true;
      }
      case Kind::HeightField: {
        auto* grid = static_cast<const HeightGrid*>(d.data);
        auto [lo, hi] = std::minmax_element(grid->heights.begin(), grid->heights.end());
        // A level field would have no height range at all, so it is given a thin one.
        float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
        auto hf = std::make_unique<btHeightfieldTerrainShape>(grid->columns, grid->rows, grid->heights.data(), minH,
                                                              maxH, 1, false);
        // Columns and rows are samples, so there is one gap fewer than there are samples: 5
        // columns over a size of 100 are 25 apart.
        float spacingX = d.size.x / float(grid->columns - 1), spacingZ = d.size.z / float(grid->rows - 1);
        hf->setLocalScaling(btVector3(spacingX * s.x, s.y, spacingZ * s.z));
        // Bullet centres the grid on its bounds; our grid starts at the object.
        Vec3 middle{d.size.x * 0.5f * s.x, (minH + maxH) * 0.5f * s.y, d.size.z * 0.5f * s.z};
        r.shapeOffset.setOrigin(r.shapeOffset.getOrigin() + bt(middle));
        r.shape = std::move(hf);
        return true;
      }
    }
    return false;
  }

  // Searches the collider's own object first and then its parents. A body that is not registered
  // is passed over, so the collider then goes to the next one up or becomes static.
  Rigidbody* nearestBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      for (auto* rb : t->object().getAll<Rigidbody>())
        if (rb->record_) return rb;
    return nullptr;
  }

  // Rebuilds the collider's Bullet side if what it was built from changed.
  void syncCollider(ColliderRecord& r) {
    Collider& c = *r.collider;
    // 2D colliders have no Bullet object; gather2D reads their outlines afresh at each step.
    if (c.is2D()) {
      r.layer = c.object().layer();
      return;
    }
    Transform& t = c.transform();
    // The walk up the hierarchy is made only when a new answer is possible; otherwise the owner
    // found earlier is used again.
    Rigidbody* rb = (bindingsDirty || t.parent() != r.parentSeen || !r.built) ? nearestBody(c)
                                                                                : (r.owner ? r.owner->rigidbody : nullptr);
    BodyRecord* owner = rb ? rb->record_ : nullptr;
    auto desc = c.shape();
    // Scale and pose are read again only when the transform or a parent changed.
    const uint64_t stamp = t.worldStamp();
    const bool moved = !r.built || stamp != r.stampSeen;
    r.stampSeen = stamp;
    Vec3 scale = moved ? t.lossyScale() : r.scale;
    // Any difference here means a full rebuild, because size, scale, centre and the choice between
    // compound and standalone object are all built into the Bullet side.
    bool same = r.built && owner == r.owner && c.isTrigger == r.trigger && desc == r.desc && scale == r.scale &&
                c.center == r.center;
    if (!same) {
      unbuild(r);
      r.desc = desc;
      r.scale = scale;
      r.center = c.center;
      r.trigger = c.isTrigger;
      // Has to be set before makeShape, which looks at the owner to choose between hull and
      // triangles for a mesh.
      r.owner = owner;
      r.parentSeen = t.parent();
      r.built = true;
      // The record counts as built even when no shape could be made, so a broken mesh is not tried
      // at each step but only after something about the collider changes.
      if (!makeShape(r)) return;
      r.layer = c.object().layer();
      // Solid colliders of a body become part of its compound and move with it. Triggers stay on
      // their own even under a body, since contact response is switched off per collision object
      // and not per child.
      if (owner && !r.trigger) {
        owner->children.push_back(&r);
        rebuildCompound(*owner);
      } else {
        makeStandalone(r);
      }
      return;
    }
    r.parentSeen = t.parent();
    if (r.object) syncStandalone(r, moved);
  }

  void makeStandalone(ColliderRecord& r) {
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.tag = ObjectTag{nullptr, &r};
    r.object->setUserPointer(&r.tag);
    int flags = r.object->getCollisionFlags();
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger under a body is marked kinematic because it is carried by its transform; without a
    // body it is static.
    flags |= r.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    r.object->setCollisionFlags(flags);
    // Moving sensors stay awake; static shapes sleep so their bounds are not refreshed every step.
    r.object->forceActivationState(r.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    Transform& t = r.collider->transform();
    r.lastPosition = t.position();
    r.lastRotation = t.rotation();
    // The pose is set before the object is added, because adding it computes the bounds that the
    // broadphase files it under.
    r.object->setWorldTransform(poseOf(t) * r.shapeOffset);
    world.addCollisionObject(r.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }

  void syncStandalone(ColliderRecord& r, bool moved) {
    Transform& t = r.collider->transform();
    int layer = r.collider->object().layer();
    if (layer != r.layer) {
      r.layer = layer;
      refilter(r.object.get());
    }
    if (!moved) return;
    Vec3 p = t.position();
    Quat q = t.rotation();
    // The stamp also changes for reasons that leave this collider where it was, so the pose itself
    // is compared before Bullet is disturbed.
    if (p == r.lastPosition && q == r.lastRotation) return;
    r.lastPosition = p;
    r.lastRotation = q;
    r.object->setWorldTransform(btTransform(bt(q), bt(p)) * r.shapeOffset);
    // A sleeping static object is not refreshed by the step, so without this call it would still
    // be found at its old place.
    world.updateSingleAabb(r.object.get());
  }

  // Pairs were filtered when they were made: a changed layer needs new ones.
  void refilter(btCollisionObject* o) {
    // An object that is not in the world has no pairs to renew; it is filtered when it is added.
    if (!o->getBroadphaseHandle()) return;
    // Stale pairs are dropped with their contacts, then the object is removed and added again so
    // that the broadphase offers its neighbours to the filter once more.
    world.getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &dispatcher);
    auto* rb = btRigidBody::upcast(o);
    if (rb) {
      world.removeRigidBody(rb);
      world.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
      world.removeCollisionObject(o);
      world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
  }

  // --- bodies ----------------------------------------------------------------------
  btTransform objectPoseOf(const BodyRecord& b) const {
    // Steps back from the centre of mass to the object's origin. With com (0, -0.5, 0) and an
    // unturned body at height 1.5, the object sits at 2.
    return b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -bt(b.com));
  }

  // Only marks the compound. Several colliders may change in one step, and refilling once
  // afterwards covers them all.
  void rebuildCompound(BodyRecord& b) { b.shapeDirty = true; }

  void applyCompound(BodyRecord& b) {
    auto& compound = *b.compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const Transform& bodyT = b.rigidbody->transform();
    // Children are placed relative to the centre of mass. Body and collider poses are both read
    // from transforms, so an offset shared by both, such as an interpolated display pose, cancels
    // out.
    btTransform bodyFrameInv = (poseOf(bodyT) * btTransform(btQuaternion::getIdentity(), bt(b.com))).inverse();
    for (auto* c : b.children) {
      c->childPose = bodyFrameInv * poseOf(c->collider->transform()) * c->shapeOffset;
      compound.addChildShape(c->childPose, c->shape.get());
    }
    compound.recalculateLocalAabb();
    b.shapeDirty = false;
    // The inertia comes from the shapes, so it has to follow every change to them.
    updateMass(b);
    if (b.body && b.body->getBroadphaseHandle()) {
      world.updateSingleAabb(b.body.get());
      // Cached contact algorithms were made for the old children. Dropping them forces new ones
      // that match the current list.
      world.getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
    }
  }

  void updateMass(BodyRecord& b) {
    if (!b.body) return;
    if (b.kinematic) {
      // Bullet gives a body with zero mass infinite resistance, so contacts and forces do not move
      // it.
      b.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
      // The lower bound keeps a dynamic body from turning into an immovable one, which is what
      // zero mass means to Bullet.
      float mass = std::max(b.mass, 1e-4f);
      btVector3 inertia(0, 0, 0);
      if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
      // Without shapes the computed inertia is 0, and a body of mass 1000 then gets 100 per axis.
      // Written as a negated comparison, the test also catches a value that is not a number.
      for (int i = 0; i < 3; ++i)
        if (!(inertia[i] > 1e-6f)) inertia[i] = mass * 0.1f;  // a point mass still needs to turn
      b.body->setMassProps(mass, inertia);
    }
    b.body->updateInertiaTensor();
  }

  void removeBodyFromWorld(BodyRecord& b) {
    if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
  }

  // Makes the Bullet body from the component as it is now. Flags, compound and layer are set
  // before the body is added, since the pair filter reads them. No motion state is used: poses are
  // copied in and out by syncBody and writeBack.
  void createBody(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    b.com = rb.centerOfMass();
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : std::max(b.mass, 1e-4f), nullptr,
                                                  b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.tag);
    b.body->setWorldTransform(poseOf(rb.transform()) * btTransform(btQuaternion::getIdentity(), bt(b.com)));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->setSleepingThresholds(0.05f, 0.05f);
    b.previousPose = b.body->getWorldTransform();
    applyKinematicFlags(b);
    applyCompound(b);
    b.layer = rb.object().layer();
    world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    // Velocities set before the body existed were kept on the component and are handed over here
    // once.
    if (rb.velocityPending_) b.body->setLinearVelocity(bt(rb.pendingVelocity_));
    if (rb.angularVelocityPending_) b.body->setAngularVelocity(bt(rb.pendingAngularVelocity_));
    rb.velocityPending_ = rb.angularVelocityPending_ = false;
    // Notes the current transform as known, so that syncBody does not take it for a move by code.
    markWritten(b);
  }

  void applyKinematicFlags(BodyRecord& b) {
    int flags = b.body->getCollisionFlags();
    if (b.kinematic) {
      b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
      // A kinematic body is moved from outside, so it must not fall asleep and miss contacts with
      // what it is carried into.
      b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      b.body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      b.body->forceActivationState(ACTIVE_TAG);
      b.body->setDeactivationTime(0);
    }
    updateMass(b);
  }

  // Local values are stored so that a moving parent does not count as a move of this body; only a
  // change to its own local pose or a new parent does.
  void markWritten(BodyRecord& b) {
    Transform& t = b.rigidbody->transform();
    b.written = true;
    b.writtenLocalPosition = t.localPosition();
    b.writtenLocalRotation = t.localRotation();
    b.parentSeen = t.parent();
  }

  // Brings a Bullet body in line with its component before the step. The compound comes first, as
  // later changes to mass and centre of mass work on its children, and the child poses are checked
  // at the end against the final body pose.
  void syncBody(BodyRecord& b, float dt) {
    Rigidbody& rb = *b.rigidbody;
    if (!b.body) {
      createBody(b);
    }
    Transform& t = rb.transform();
    if (b.shapeDirty) applyCompound(b);
    if (rb.isKinematic != b.kinematic) {
      // Taking the body out and adding it again makes its pairs anew. The filter answers
      // differently for kinematic bodies, so old pairs would no longer be right.
      world.removeRigidBody(b.body.get());
      b.kinematic = rb.isKinematic;
      applyKinematicFlags(b);
      world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    if (rb.mass != b.mass) {
      b.mass = rb.mass;
      updateMass(b);
    }
    if (!near(rb.centerOfMass(), b.com, kCenterOfMassTolerance)) moveCenterOfMass(b, rb.centerOfMass());
    int layer = rb.object().layer();
    if (layer != b.layer) {
      b.layer = layer;
      refilter(b.body.get());
    }
    // Comes after the places above that may add the body again, because addRigidBody gives it the
    // world's gravity and would undo useGravity being off.
    b.body->setGravity(rb.useGravity && !b.kinematic ? bt(system.gravity()) : btVector3(0, 0, 0));
    // Converts drag to Bullet's form, which keeps (1 - damping) to the power dt of the speed per
    // step. Drag 0.5 at dt 0.02 should keep 0.99; 0.99 to the power 50 is about 0.605, so the
    // damping is 0.395 and one step keeps 0.99 again. A drag large enough to remove everything
    // within one step is clamped to a full stop.
    auto damping = [dt](float perSecond) {
      float keep = std::clamp(1.0f - perSecond * dt, 0.0f, 1.0f);
      return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
    };
    b.body->setDamping(damping(std::max(0.0f, rb.drag)), damping(std::max(0.0f, rb.angularDrag)));

    btTransform com(btQuaternion::getIdentity(), bt(b.com));
    if (b.kinematic) {
      // A kinematic body follows its transform at each step, without the check for moves that
      // dynamic bodies need.
      b.body->setWorldTransform(poseOf(t) * com);
    } else {
      // A dynamic body normally leads its transform. If the transform no longer shows what was
      // written to it, code has moved it and the body jumps there.
      bool moved = !b.written || t.parent() != b.parentSeen || t.localPosition() != b.writtenLocalPosition ||
                   t.localRotation() != b.writtenLocalRotation;
      if (moved) {
        teleport(b, poseOf(t) * com);
        markWritten(b);
      }
    }
    b.parentSeen = t.parent();
    if (rb.velocityPending_) {
      b.body->setLinearVelocity(bt(rb.pendingVelocity_));
      b.body->activate();
    }
    if (rb.angularVelocityPending_) {
      b.body->setAngularVelocity(bt(rb.pendingAngularVelocity_));
      b.body->activate();
    }
    rb.velocityPending_ = rb.angularVelocityPending_ = false;
    refreshChildPoses(b);
  }

  void teleport(BodyRecord& b, const btTransform& pose) {
    b.body->setWorldTransform(pose);
    // The old poses are overwritten too, otherwise the display would slide from the previous place
    // to the new one. Velocity is left as it was.
    b.body->setInterpolationWorldTransform(pose);
    b.previousPose = pose;
    b.body->activate();
    if (b.body->getBroadphaseHandle()) world.updateSingleAabb(b.body.get());
  }

  // Children moved relative to their body (an animated part, a moved marker).
  void refreshChildPoses(BodyRecord& b) {
    if (b.children.empty()) return;
    btTransform bodyFrameInv = (poseOf(b.rigidbody->transform()) * btTransform(btQuaternion::getIdentity(), bt(b.com))).inverse();
    bool changed = false;
    for (size_t i = 0; i < b.children.size(); ++i) {
      ColliderRecord* c = b.children[i];
      // A collider on the body's own object cannot move relative to it, so it needs no comparison.
      if (&c->collider->object() == &b.rigidbody->object()) continue;  // same frame as the body
      btTransform pose = bodyFrameInv * poseOf(c->collider->transform()) * c->shapeOffset;
      // Tiny differences are rounding noise: under 0.0001 in position, and under about 0.16
      // degrees in rotation, which is what a dot product of 0.999999 allows. The comparison is
      // with the pose last applied, so a slow movement adds up until it passes the limit.
      if (near(ov3(pose.getOrigin()), ov3(c->childPose.getOrigin()), 1e-4f) &&
          pose.getRotation().dot(c->childPose.getRotation()) > 0.999999f)
        continue;
      c->childPose = pose;
      b.compound->updateChildTransform(int(i), pose, false);
      changed = true;
    }
    if (changed) {
      b.compound->recalculateLocalAabb();
      updateMass(b);
    }
  }

  // Moves the centre of mass while the object stays where it is. Lowering it by 0.5 moves the
  // body's origin down 0.5 and the children up 0.5 relative to it, so the shapes keep their place
  // in the world. The object pose has to be read before com changes, as it is derived from com.
  void moveCenterOfMass(BodyRecord& b, Vec3 com) {
    btTransform objectPose = objectPoseOf(b);
    btVector3 shift = bt(com - b.com);
    b.com = com;
    for (size_t i = 0; i < b.children.size(); ++i) {
      auto* c = b.children[i];
      c->childPose.setOrigin(c->childPose.getOrigin() - shift);
      b.compound->updateChildTransform(int(i), c->childPose, false);
    }
    b.compound->recalculateLocalAabb();
    btTransform pose = objectPose * btTransform(btQuaternion::getIdentity(), bt(com));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    // The earlier pose was measured from the old centre, and blending between the two would make
    // the object twitch.
    b.previousPose = pose;
    updateMass(b);
  }

  // Walks up from each body. The last registered body met is the outermost and becomes the rig
  // root; a body without one above is its own root. Depth counts all ancestors, with or without a
  // body, and lets writeBack handle parents before children.
  void computeRigs() {
    for (auto& b : bodies) {
      BodyRecord* top = b.get();
      int depth = 0;
      for (Transform* t = b->rigidbody->transform().parent(); t; t = t->parent()) {
        ++depth;
        for (auto* rb : t->object().getAll<Rigidbody>())
          if (rb->record_) top = rb->record_;
      }
      b->rigRoot = top;
      b->depth = depth;
    }
  }

  // --- forces ------------------------------------------------------------------------
  void applyForces(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    if (rb.pendingForces_.empty()) return;
    // The queue is emptied before the kinematic check, so forces on a kinematic body are lost
    // rather than saved up until it turns dynamic.
    auto forces = std::move(rb.pendingForces_);
    rb.pendingForces_.clear();
    if (b.kinematic || !b.body) return;
    b.body->activate();
    btVector3 comWorld = b.body->getWorldTransform().getOrigin();
    float mass = b.mass;
    for (auto& f : forces) {
      if (!std::isfinite(f.force.x) || !std::isfinite(f.force.y) || !std::isfinite(f.force.z) ||
          (f.atPoint && !(std::isfinite(f.point.x) && std::isfinite(f.point.y) && std::isfinite(f.point.z)))) {
        // One bad value would spread through the whole island; drop it and say so.
        system.engine().log().warning("physics: a force that is not a number on '" + rb.object().name() +
                                      "' was ignored");
        continue;
      }
      btVector3 v = bt(f.force);
      if (f.torque) {
        switch (f.mode) {
          case ForceMode::Force: b.body->applyTorque(v); break;
          case ForceMode::Impulse: b.body->applyTorqueImpulse(v); break;
          case ForceMode::Acceleration:
          case ForceMode::VelocityChange: {
            // These two modes give an angular change regardless of the body's build, so the value
            // is multiplied by the inertia first: 2 about an axis with inertia 100 becomes a
            // torque of 200.
            btVector3 scaled = b.body->getInvInertiaTensorWorld().inverse() * v;
            if (f.mode == ForceMode::Acceleration) b.body->applyTorque(scaled);
            else b.body->applyTorqueImpulse(scaled);
            break;
          }
        }
        continue;
      }
      // Bullet takes the point relative to the centre of mass. Without a point the arm is zero and
      // the force does not turn the body.
      btVector3 rel = f.atPoint ? bt(f.point) - comWorld : btVector3(0, 0, 0);
      switch (f.mode) {
        case ForceMode::Force: b.body->applyForce(v, rel); break;
        // Multiplying by the mass makes the effect independent of it: an acceleration of 2 on a
        // mass of 1000 is applied as a force of 2000.
        case ForceMode::Acceleration: b.body->applyForce(v * mass, rel); break;
        case ForceMode::Impulse: b.body->applyImpulse(v, rel); break;
        case ForceMode::VelocityChange: b.body->applyImpulse(v * mass, rel); break;
      }
    }
  }

  // --- wheels -------------------------------------------------------------------------
  struct WheelRay : ClosestRay {
    const Impl* impl;
    const BodyRecord* rig;
    int layer;
    std::vector<const BodyRecord*> joined;
    WheelRay(const Impl* i, const BodyRecord* r, int l, btVector3 from, btVector3 to)
        : ClosestRay(from, to), impl(i), rig(r), layer(l) {}
    // A wheel must not stand on its own vehicle, nor on one joined to it, such as a trailer;
    // triggers are no ground either. A negative layer accepts every layer.
    bool admits(const btCollisionObject& o) const override {
      const ObjectTag* t = tagOf(&o);
      if (!t || impl->isTrigger(t)) return false;
      const BodyRecord* b = impl->bodyOf(t);
      if (b && rig && (b->rigRoot == rig || std::find(joined.begin(), joined.end(), b->rigRoot) != joined.end()))
        return false;
      return layer < 0 || impl->system.layersCollide(layer, impl->layerOf(t));
    }
  };

  // Rig roots that a live constraint links directly to this rig. Only one link is followed, so a
  // second trailer behind the first is not in the list.
  std::vector<const BodyRecord*> jointPartners(const BodyRecord* rig) const {
    std::vector<const BodyRecord*> out;
    for (auto& j : joints) {
      if (!j->constraint || !j->a || !j->b) continue;
      if (j->a->rigRoot == rig) out.push_back(j->b->rigRoot);
      if (j->b->rigRoot == rig) out.push_back(j->a->rigRoot);
    }
    return out;
  }

  // Works in two passes. The first casts all rays and counts the grounded and braked wheels of
  // each body; the second applies the forces, which divide the body's mass by those counts. In a
  // single pass the first wheels would share with too few others.
  void stepWheels(float dt) {
    for (auto& b : bodies) b->groundedWheels = b->brakedWheels = 0;
    struct Cast {
      WheelRecord* w;
      BodyRecord* body;
      Vec3 origin, up, forward;
      bool hit;
      float distance;
      Vec3 point, normal;
      Collider* collider;
    };
    std::vector<Cast> casts;
    casts.reserve(wheels.size());
    for (auto& wr : wheels) {
      WheelCollider& w = *wr->wheel;
      Rigidbody* rb = w.attachedRigidbody();
      BodyRecord* b = rb ? rb->record_ : nullptr;
      if (b && !b->body) b = nullptr;
      // The wheel's mount in the world, from the body's simulated pose (the
      // transform may be showing an interpolated pose).
      btTransform mount = poseOf(w.transform());
      if (b) {
        // The mount relative to the body comes from the two transforms and is then placed on the
        // simulated pose, so the suspension does not feel the display's delay.
        btTransform rel = poseOf(rb->transform()).inverse() * mount;
        mount = objectPoseOf(*b) * rel;
      }
      Vec3 origin = ov3(mount.getOrigin());
      Quat rot = ovq(mount.getRotation());
      Vec3 up = rot * Vec3::up();
      Vec3 forward = Quat::angleAxis(w.steerAngle, up) * (rot * Vec3::forward());
      // The ray starts at the mount and reaches down to the tyre's lowest point with the
      // suspension fully out: travel 0.3 and radius 0.5 give 0.8.
      float length = std::max(0.0f, w.suspensionDistance) + std::max(0.0f, w.radius);
      Vec3 end = origin - up * length;
      WheelRay ray(this, b ? b->rigRoot : nullptr, b ? b->layer : w.object().layer(), bt(origin), bt(end));
      if (b) ray.joined = jointPartners(b->rigRoot);
      world.rayTest(bt(origin), bt(end), ray);
      Cast c{wr.get(), b, origin, up, forward, ray.hasHit(), 0, {}, {}, nullptr};
      if (c.hit) {
        c.distance = float(ray.m_closestHitFraction) * length;
        c.point = ov3(ray.m_hitPointWorld);
        c.normal = ov3(ray.m_hitNormalWorld).normalized();
        c.collider = colliderAt(ray.m_collisionObject, -1);
        if (b) ++b->groundedWheels;
        if (b && w.brakeTorque > 0) ++b->brakedWheels;
      }
      casts.push_back(c);
    }
    for (auto& c : casts) applyWheel(c.w->wheel, *c.w, c.body, c.origin, c.up, c.forward, c.hit, c.distance,
                                     c.point, c.normal, c.collider, dt);
  }

  void applyWheel(WheelCollider* wp, WheelRecord& wr, BodyRecord* b, Vec3 origin, Vec3 up, Vec3 forward, bool hit,
                  float distance, Vec3 point, Vec3 normal, Collider* hitCollider, float dt) {
    WheelCollider& w = *wp;
    float travel = std::max(0.0f, w.suspensionDistance);
    float radius = std::max(1e-3f, w.radius);
    w.grounded_ = hit;
    w.hit_ = WheelHit{};
    // Revolutions per minute to radians per second: 60 becomes about 6.28.
    float omega = w.rpm_ * 2 * kPi / 60.0f;
    if (!hit) {
      w.compression_ = 0;
      wr.previousCompression = 0;
      // The inertia of a solid disc, so mass 20 and radius 0.5 give 2.5. The lower bound keeps a
      // very light wheel from spinning up without limit in one step.
      float inertia = std::max(0.05f, 0.5f * w.mass * radius * radius);
      omega += w.motorTorque / inertia * dt;
      float brake = std::max(0.0f, w.brakeTorque) / inertia * dt;
      // The brake takes away at most the speed that is left, so it stops the wheel instead of
      // turning it backwards.
      omega = std::fabs(omega) <= brake ? 0 : omega - std::copysign(brake, omega);
      omega *= 0.995f;
      w.rpm_ = omega * 60 / (2 * kPi);
      w.center_ = origin - up * travel;
    } else {
      // How far the ground pushes the wheel up: travel 0.3 plus radius 0.5 minus a distance of 0.6
      // is 0.2. Ground nearer than the full travel allows is clamped, so the spring force has an
      // upper end.
      float compression = std::clamp(travel + radius - distance, 0.0f, travel);
      float compressionSpeed = (compression - wr.previousCompression) / dt;
      wr.previousCompression = compression;
      w.compression_ = compression;
      w.center_ = origin - up * (travel - compression);
      // A spring can push the body away from the ground but not pull it down. With spring 30000 at
      // 0.1 and damper 4000 at a rebound speed of -1, the sum is -1000 and the load becomes 0.
      float load = std::max(0.0f, w.spring * compression + w.damper * compressionSpeed);
      // The rolling direction is laid flat on the ground, so drive and brake forces do not lift or
      // press the body.
      Vec3 f = (forward - normal * dot(forward, normal)).normalized();
      Vec3 side = cross(normal, f).normalized();
      WheelHit& h = w.hit_;
      h.surface = surfaceUnder(wr, point, hitCollider);
      h.point = point;
      h.normal = normal;
      h.forwardDir = f;
      h.sidewaysDir = side;
      h.force = load;
      h.collider = hitCollider;
      if (b && !b->kinematic) driveWheel(w, *b, up, f, side, load, point, radius, dt);
      else w.rpm_ = 0;
    }
    // One revolution per minute is 6 degrees per second, so 60 rpm turn the wheel by 7.2 degrees
    // in a step of 0.02. The remainder keeps the angle small however long the wheel turns.
    w.spinDegrees_ = std::fmod(w.spinDegrees_ + w.rpm_ * 6 * dt, 360.0f);
  }

  const WheelSurface& surfaceUnder(WheelRecord& wr, Vec3 point, const Collider* collider) {
    Vec3 d = point - wr.surfaceAt;
    // The answer is reused until the wheel stands on another collider or has moved more than 1
    // unit across the ground. Height is left out of the distance. Setting surfaceAt far away, as
    // setSurfaceResolver does, forces a new question.
    if (collider != wr.surfaceOf || d.x * d.x + d.z * d.z > 1) {
      wr.surface = surfaceResolver ? surfaceResolver(point, collider) : WheelSurface{};
      wr.surfaceAt = point;
      wr.surfaceOf = collider;
    }
    return wr.surface;
  }

  // Turns the load and the wheel's torques into forces on the body: one along the rolling
  // direction, one across it, both held within the grip. Forces only add up until Bullet steps, so
  // wheels of the same body see the same velocity and each has to answer for a share of the mass.
  void driveWheel(WheelCollider& w, BodyRecord& b, Vec3 up, Vec3 f, Vec3 side, float load, Vec3 point, float radius,
                  float dt) {
    btRigidBody& body = *b.body;
    if (!body.isActive()) {
      // A parked body stays asleep while no wheel is driven. Forces from the springs would
      // otherwise keep the whole vehicle awake.
      if (w.motorTorque == 0) {
        w.rpm_ = 0;
        return;
      }
      body.activate();
    }
    btVector3 com = body.getWorldTransform().getOrigin();
    btVector3 rel = bt(point) - com;
    // Velocity at the contact point, which includes the body's turning, not just that of its
    // centre.
    Vec3 v = ov3(body.getVelocityInLocalPoint(rel));
    float vLong = dot(v, f), vLat = dot(v, side);
    float share = float(std::max(1, b.groundedWheels));
    // A braked wheel holds its share of the body among the braked wheels: the
    // free-rolling ones hold nothing back.
    float holding = w.brakeTorque > 0 && b.brakedWheels > 0 ? float(b.brakedWheels) : share;
    // The mass that resists a push at this point in this direction, divided by the wheels that
    // share the work. With four wheels each takes a quarter; if each cancelled the whole motion,
    // together they would overshoot and the body would shake.
    float massLong = 1.0f / std::max(1e-6f, float(body.computeImpulseDenominator(bt(point), bt(f)))) / holding;
    float massLat = 1.0f / std::max(1e-6f, float(body.computeImpulseDenominator(bt(point), bt(side)))) / share;

    // The force that would remove the sideways speed within this step: 0.5 against a mass share of
    // 250 at dt 0.02 needs 6250 the other way. Grip limits it further down.
    float lateral = -vLat * massLat / dt;
    float drive = w.motorTorque / radius;
    const WheelSurface& ground = w.hit_.surface;
    // Brakes plus rolling resistance; the resistance holds a standing wheel too.
    float resistance = ground.rollingResistance + ground.speedResistance * std::fabs(vLong);
    float brakeLimit = std::max(0.0f, w.brakeTorque) / radius + load * resistance;
    // What would stop the wheel this step, gravity along the slope included,
    // so a braked truck stands on a hill instead of creeping down it.
    float gAlong = dot(system.gravity(), f);
    // A wheel standing on a slope with a pull of -1 along it and a mass share of 250 gets -(0 -
    // 0.02) * 250 / 0.02 = 250, just enough to hold.
    float stop = -(vLong + (drive / std::max(1e-3f, massLong) + gAlong) * dt) * massLong / dt;
    // Within the limit the brake brings the wheel exactly to rest; beyond it, it slows with full
    // force. It cannot push the body backwards past a standstill.
    float braking = std::clamp(stop, -brakeLimit, brakeLimit);
    float longitudinal = drive + braking;

    // The small lower bound avoids dividing by zero when the load or the grip is 0.
    float gripLong = std::max(1e-3f, w.forwardGrip * ground.grip * load);
    float gripLat = std::max(1e-3f, w.sidewaysGrip * ground.grip * load);
    float a = longitudinal / gripLong, c = lateral / gripLat;
    // Both directions draw on one supply of grip. Demands of 3 and 4 combine to 5, so both forces
    // are divided by 5 and keep their direction; 0.6 and 0.8 combine to 1 and just pass.
    float demand = std::sqrt(a * a + c * c);
    if (demand > 1) {
      longitudinal /= demand;
      lateral /= demand;
    }
    w.hit_.forwardSlip = std::clamp(a, -10.0f, 10.0f);
    // The floor of 0.5 keeps the ratio from exploding when the vehicle barely rolls.
    w.hit_.sidewaysSlip = vLat / std::max(std::fabs(vLong), 0.5f);
    // A grounded wheel turns as fast as the ground passes under it, even when the grip is
    // exceeded: speed 5 at radius 0.5 is about 95.5 rpm.
    w.rpm_ = vLong / radius * 60 / (2 * kPi);

    // Raising the point where friction acts brings it nearer to the height of the centre of mass,
    // so braking and cornering tip the body less.
    Vec3 at = point + up * w.forceAppPointDistance;
    btVector3 atRel = bt(at) - com;
    // The ground pushes back along its own normal: along the body's tilted up
    // axis a truck sitting nose-down on its springs would creep forward.
    body.applyForce(bt(w.hit_.normal * load), bt(point) - com);
    body.applyForce(bt(f * longitudinal + side * lateral), atRel);
  }

  // --- joints ----------------------------------------------------------------------------
  void dropConstraint(JointRecord& j) {
    if (j.constraint) world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    // Without this mark an unchanged signature would make syncJoint believe that the constraint
    // still exists.
    j.hasBuilt = false;
    j.a = j.b = nullptr;
  }

  JointSignature signatureOf(const ConfigurableJoint& j, BodyRecord* a, BodyRecord* b) const {
    JointSignature s;
    s.bodyA = a;
    s.bodyB = b;
    // The joint frames are measured from the centres of mass, so a shift of either one makes the
    // built constraint wrong.
    s.comA = a ? a->com : Vec3{};
    s.comB = b ? b->com : Vec3{};
    s.anchor = j.anchor;
    s.axis = j.axis;
    s.secondaryAxis = j.secondaryAxis;
    s.worldSpace = j.configuredInWorldSpace;
    // The order is that of Bullet's axis numbers: 0 to 2 for sliding, 3 to 5 for turning.
    s.motions = {j.xMotion, j.yMotion, j.zMotion, j.angularXMotion, j.angularYMotion, j.angularZMotion};
    s.limits = {j.linearLimit, j.lowAngularXLimit, j.highAngularXLimit, j.angularYLimit, j.angularZLimit};
    return s;
  }

  void syncJoint(JointRecord& jr) {
    ConfigurableJoint& j = *jr.joint;
    Rigidbody* own = j.body();
    BodyRecord* a = own ? own->record_ : nullptr;
    Rigidbody* other = j.connectedBody.get();
    BodyRecord* b = other ? other->record_ : nullptr;
    if (a && !a->body) a = nullptr;
    if (b && !b->body) b = nullptr;
    JointSignature sig = signatureOf(j, a, b);
    if (jr.hasBuilt && sig == jr.built) return;
    dropConstraint(jr);
    jr.built = sig;
    // Recorded before the early returns, so a joint that has nothing to build is not examined in
    // full at each step but only once its inputs change.
    jr.hasBuilt = true;
    if (!a || a == b) return;
    bool allFree = std::all_of(sig.motions.begin(), sig.motions.end(),
                               [](auto m) { return m == ConfigurableJointMotion::Free; });
    if (!b && allFree) return;  // nothing to hold
    jr.a = a;
    jr.b = b;
    Transform& t = own->transform();
    Vec3 x = j.axis.normalized(), y = j.secondaryAxis.normalized();
    if (j.configuredInWorldSpace) {
      x = t.inverseTransformDirection(x);
      y = t.inverseTransformDirection(y);
    }
    // An axis of zero length cannot be normalised, so the x axis stands in for it.
    if (x.length() < 0.5f) x = Vec3::right();
    Vec3 z = cross(x, y).normalized();
    // If the two given axes are parallel, their cross product vanishes and another helper axis is
    // used: up, or right when x itself is nearly vertical.
    if (z.length() < 0.5f) z = cross(x, std::fabs(x.y) < 0.9f ? Vec3::up() : Vec3::right()).normalized();
    // The second axis is recomputed so that all three are at right angles. With x right and y up,
    // z is (0, 0, 1) and y comes out unchanged.
    y = cross(z, x);
    // The arguments go row by row, which puts the three axes into the columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btTransform frameA(basis, bt(j.anchor.scaled(t.lossyScale()) - a->com));
    btTransform worldFrame = a->body->getWorldTransform() * frameA;
    if (b) {
      // The other body's frame is derived from where both bodies are now, so the pose at the time
      // of building counts as zero for the limits.
      btTransform frameB = b->body->getWorldTransform().inverse() * worldFrame;
      jr.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, frameA, frameB);
    } else {
      // Bullet holds a single body against the world through frame B.
      jr.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, frameA);
    }
    // Bullet reads the order of the limits: equal ones lock the axis, lower below upper limits it,
    // and lower above upper frees it.
    auto range = [](ConfigurableJointMotion m, float lo, float hi) {
      if (m == ConfigurableJointMotion::Locked) return std::pair<float, float>{0, 0};
      if (m == ConfigurableJointMotion::Limited) return std::pair<float, float>{lo, hi};
      return std::pair<float, float>{1, -1};  // lower above upper: free
    };
    float lin = std::fabs(j.linearLimit);
    for (int i = 0; i < 3; ++i) {
      auto [lo, hi] = range(sig.motions[i], -lin, lin);
      jr.constraint->setLimit(i, lo, hi);
    }
    // The middle of the three angles becomes ambiguous at 90 degrees, so its limit stops just
    // short of that.
    float y89 = 89 * kDegToRad;
    auto ax = range(j.angularXMotion, j.lowAngularXLimit * kDegToRad, j.highAngularXLimit * kDegToRad);
    auto ay = range(j.angularYMotion, -std::min(std::fabs(j.angularYLimit) * kDegToRad, y89),
                    std::min(std::fabs(j.angularYLimit) * kDegToRad, y89));
    auto az = range(j.angularZMotion, -std::fabs(j.angularZLimit) * kDegToRad, std::fabs(j.angularZLimit) * kDegToRad);
    jr.constraint->setLimit(3, ax.first, ax.second);
    jr.constraint->setLimit(4, ay.first, ay.second);
    jr.constraint->setLimit(5, az.first, az.second);
    // The second argument switches off collisions between the joined bodies, which often overlap
    // at the joint.
    world.addConstraint(jr.constraint.get(), true);
    a->body->activate();
    if (b) b->body->activate();
  }

  // --- writing poses back ----------------------------------------------------------------
  void writeBack(bool interpolate) {
    std::vector<BodyRecord*> order;
    for (auto& b : bodies)
      if (b->body && !b->kinematic) order.push_back(b.get());
    std::stable_sort(order.begin(), order.end(), [](auto* x, auto* y) { return x->depth < y->depth; });
    for (auto* b : order) {
      Transform& t = b->rigidbody->transform();
      // Moved by code since the last write: the next step takes it from there.
      if (t.parent() != b->parentSeen || t.localPosition() != b->writtenLocalPosition ||
          t.localRotation() != b->writtenLocalRotation)
        continue;
      btTransform pose = b->body->getWorldTransform();
      // Shows the body between its last two simulated poses. With alpha 0.5 it appears halfway,
      // which is up to one step behind but smooth. Bodies that do not ask for it get the newest
      // pose.
      if (interpolate && b->rigidbody->interpolation == RigidbodyInterpolation::Interpolate) {
        btTransform from = b->previousPose;
        btVector3 p = from.getOrigin().lerp(pose.getOrigin(), alpha);
        btQuaternion q = from.getRotation().slerp(pose.getRotation(), alpha);
        pose = btTransform(q, p);
      }
      pose = pose * btTransform(btQuaternion::getIdentity(), -bt(b->com));
      t.setPosition(ov3(pose.getOrigin()));
      t.setRotation(ovq(pose.getRotation()));
      markWritten(*b);
    }
  }

  // --- contacts ----------------------------------------------------------------------------
  void forgetPairsOf(const Collider* c) {
    std::erase_if(pairs, [&](auto& kv) { return kv.first.a == c || kv.first.b == c; });
  }

  std::map<PairKey, PairState> gatherContacts() {
    std::map<PairKey, PairState> now;
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int points = m->getNumContacts();
      // Bullet keeps a manifold while bounds overlap, so one without points is merely a near miss.
      if (points == 0) continue;
      const ObjectTag* ta = tagOf(m->getBody0());
      const ObjectTag* tb = tagOf(m->getBody1());
      if (!ta || !tb) continue;
      bool trigger = isTrigger(ta) || isTrigger(tb);
      float limit = trigger ? kTriggerContactDistance : kSolidContactDistance;
      for (int k = 0; k < points; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        // Bullet also reports points that are still apart. Solids count up to a gap of 0.01, so a
        // resting contact does not flicker; a trigger needs the shapes to meet.
        if (pt.getDistance() > limit) continue;
        Collider* ca = colliderAt(m->getBody0(), pt.m_index0);
        Collider* cb = colliderAt(m->getBody1(), pt.m_index1);
        if (!ca || !cb || ca == cb) continue;
        bool swap = cb < ca;
        PairKey key{swap ? cb : ca, swap ? ca : cb};
        auto [it, fresh] = now.try_emplace(key);
        if (fresh) {
          it->second.a.reset(const_cast<Collider*>(key.a));
          it->second.b.reset(const_cast<Collider*>(key.b));
          it->second.trigger = trigger;
        }
        Vec3 normal = ov3(pt.m_normalWorldOnB);  // from body1 towards body0
        // The stored normal has to point from b towards a, so exchanging the two colliders
        // reverses it.
        if (swap) normal = -normal;
        if (it->second.contacts.size() < 4)
          it->second.contacts.push_back({ov3(pt.getPositionWorldOnB()), normal, float(pt.getDistance())});
      }
    }
    return now;
  }

  void gather2D(std::map<PairKey, PairState>& now) {
    std::vector<std::pair<Collider2D*, std::vector<Vec2>>> shapes;
    // Outlines are computed once per collider, as each is compared with all that follow it.
    for (auto& r : colliders)
      if (r->collider->is2D())
        shapes.push_back({static_cast<Collider2D*>(r->collider), static_cast<Collider2D*>(r->collider)->worldOutline()});
    for (size_t i = 0; i < shapes.size(); ++i)
      for (size_t k = i + 1; k < shapes.size(); ++k) {
        Collider2D *a = shapes[i].first, *b = shapes[k].first;
        // Two plain 2D colliders do nothing to each other here; the test exists to report
        // triggers.
        if (!a->isTrigger && !b->isTrigger) continue;
        if (!system.layersCollide(a->object().layer(), b->object().layer())) continue;
        if (!polygonsOverlap(shapes[i].second, shapes[k].second)) continue;
        bool swap = b < a;
        PairKey key{swap ? b : a, swap ? a : b};
        PairState& s = now[key];
        s.a.reset(const_cast<Collider*>(key.a));
        s.b.reset(const_cast<Collider*>(key.b));
        s.trigger = true;
        s.is2D = true;
      }
  }

  // A collider without a body counts as standing still.
  Vec3 preStepVelocityOf(const Collider* c) const {
    Rigidbody* rb = c->record_ && c->record_->owner ? c->record_->owner->rigidbody : nullptr;
    return rb && rb->record_ ? rb->record_->preStepVelocity : Vec3{};
  }

  struct Event {
    enum Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter } kind;
    Ref<Collider> a, b;
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity;  // a minus b
  };

  // Compares this step's pairs with the last step's. A trigger pair gives enter once, stay at each
  // further step and exit when it is gone; a solid pair reports only its first contact. The new
  // list replaces the old before any callback runs, so a collider that a callback removes is
  // struck from the list used next time.
  std::vector<Event> diffPairs(std::map<PairKey, PairState>& now) {
    std::vector<Event> events;
    for (auto& [key, state] : now) {
      bool known = pairs.count(key) > 0;
      if (state.trigger) {
        events.push_back({known ? Event::TriggerStay : Event::TriggerEnter, state.a, state.b, {}, {}});
      } else if (!known) {
        Vec3 rel = preStepVelocityOf(key.a) - preStepVelocityOf(key.b);
        events.push_back({Event::CollisionEnter, state.a, state.b, state.contacts, rel});
      }
    }
    for (auto& [key, state] : pairs)
      if (state.trigger && !now.count(key) && state.a && state.b)
        events.push_back({Event::TriggerExit, state.a, state.b, {}, {}});
    pairs = std::move(now);
    return events;
  }

  // The objects that hear about a collider's contacts: its own and its body's.
  static std::vector<SceneObject*> listenersOf(Collider& c) {
    std::vector<SceneObject*> out{&c.object()};
    if (Rigidbody* rb = c.attachedRigidbody())
      if (&rb->object() != &c.object()) out.push_back(&rb->object());
    return out;
  }

  void tell(Collider& self, const std::function<void(Component&)>& call, const char* what) {
    for (SceneObject* o : listenersOf(self)) {
      // The targets are collected first because a callback may add, remove or disable components
      // of the object being walked. Each is checked again just before its turn.
      std::vector<Ref<Component>> targets;
      for (auto& c : o->components())
        if (c->callbackMask() & kWantsContacts) targets.emplace_back(c.get());
      for (auto& t : targets)
        if (t && t->isActiveAndEnabled()) system.engine().guard(t.get(), what, [&] { call(*t); });
    }
  }

  void dispatch(std::vector<Event>& events) {
    for (auto& e : events) {
      // Earlier callbacks may have destroyed either collider, so the references are tested here
      // and again between the two sides.
      if (!e.a || !e.b) continue;
      Collider& a = *e.a;
      Collider& b = *e.b;
      // A collider switched off by an earlier callback of this step hears no more.
      if (e.kind != Event::TriggerExit && (!a.isActiveAndEnabled() || !b.isActiveAndEnabled())) continue;
      switch (e.kind) {
        case Event::TriggerEnter:
          tell(a, [&](Component& c) { c.onTriggerEnter(b); }, "trigger enter");
          if (e.a && e.b) tell(b, [&](Component& c) { c.onTriggerEnter(a); }, "trigger enter");
          break;
        case Event::TriggerStay:
          tell(a, [&](Component& c) { c.onTriggerStay(b); }, "trigger stay");
          if (e.a && e.b) tell(b, [&](Component& c) { c.onTriggerStay(a); }, "trigger stay");
          break;
        case Event::TriggerExit:
          tell(a, [&](Component& c) { c.onTriggerExit(b); }, "trigger exit");
          if (e.a && e.b) tell(b, [&](Component& c) { c.onTriggerExit(a); }, "trigger exit");
          break;
        case Event::CollisionEnter: {
          Collision forA{&b, b.attachedRigidbody(), &b.object(), &a, e.relativeVelocity, e.contacts};
          tell(a, [&](Component& c) { c.onCollisionEnter(forA); }, "collision enter");
          if (!e.a || !e.b) break;
          // The second side gets the same contact seen from its own end, with the relative
          // velocity and the normals reversed.
          Collision forB{&a, a.attachedRigidbody(), &a.object(), &b, -e.relativeVelocity, e.contacts};
          for (auto& p : forB.contacts) p.normal = -p.normal;
          tell(b, [&](Component& c) { c.onCollisionEnter(forB); }, "collision enter");
          break;
        }
      }
    }
  }

  // --- the step -----------------------------------------------------------------------
  void step(float dt) {
    computeRigs();
    for (auto& b : bodies) syncBody(*b, dt);
    for (auto& c : colliders) syncCollider(*c);
    bindingsDirty = false;
    // Syncing the colliders may have marked compounds again, and they must be complete before
    // Bullet uses them.
    for (auto& b : bodies)
      if (b->shapeDirty) applyCompound(*b);
    for (auto& j : joints) syncJoint(*j);
    for (auto& b : bodies) applyForces(*b);
    stepWheels(dt);
    for (auto& b : bodies) {
      b->preStepVelocity = b->body ? ov3(b->body->getLinearVelocity()) : Vec3{};
      if (b->body) b->previousPose = b->body->getWorldTransform();
    }
    // With zero substeps allowed, Bullet advances once by exactly dt. The engine already splits
    // time into fixed steps, so Bullet must not do it again.
    world.stepSimulation(dt, 0, dt);
    ++stepsDone;
    writeBack(stepsDone >= stepsThisFrame);
    auto now = gatherContacts();
    gather2D(now);
    auto events = diffPairs(now);
    dispatch(events);
  }
};

// --- PhysicsSystem ----------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
  collisionMask_.fill(kAllLayers);
  defineLayer(0, "Default");
  defineLayer(1, "TransparentFX");
  defineLayer(2, "Ignore Raycast");
  defineLayer(4, "Water");
  defineLayer(5, "UI");
}

// Runs before the records are freed. A component whose pointer is null answers from its transform
// or its stored values instead.
PhysicsSystem::~PhysicsSystem() {
  // Components outliving the system must not reach it.
  for (auto& c : impl_->colliders) c->collider->record_ = nullptr;
  for (auto& b : impl_->bodies) b->rigidbody->record_ = nullptr;
  for (auto& w : impl_->wheels) w->wheel->record_ = nullptr;
  for (auto& j : impl_->joints) j->joint->record_ = nullptr;
}

PhysicsSystem& PhysicsSystem::of(Engine& engine) {
  if (auto* s = engine.system<PhysicsSystem>()) return *s;
  return engine.addSystem<PhysicsSystem>(engine);
}

void PhysicsSystem::defineLayer(int index, const std::string& name) {
  if (index < 0 || index >= kLayerCount) throw std::out_of_range("layer index " + std::to_string(index));
  layerNames_[index] = name;
}

int PhysicsSystem::layerNamed(const std::string& name) const {
  // Layers without a name hold an empty string, so an empty search would otherwise find the first
  // unused one.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (layerNames_[i] == name) return i;
  return -1;
}

int PhysicsSystem::requireLayer(const std::string& name) const {
  int index = layerNamed(name);
  if (index < 0) throw std::runtime_error("no layer is named '" + name + "'");
  return index;
}

const std::string& PhysicsSystem::layerName(int index) const {
  static const std::string none;
  // The static empty string gives the returned reference something lasting to point at for a bad
  // index.
  return index >= 0 && index < kLayerCount ? layerNames_[index] : none;
}

void PhysicsSystem::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) throw std::out_of_range("layer index");
  // The matrix is stored twice, so both halves are changed: for layers 2 and 5, bit 5 in the mask
  // of 2 and bit 2 in the mask of 5.
  auto set = [&](int x, int y) {
    if (collide) collisionMask_[x] |= 1u << y;
    else collisionMask_[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // Existing pairs were filtered under the old matrix.
  for (auto& c : impl_->colliders)
    if (c->object) impl_->refilter(c->object.get());
  for (auto& bd : impl_->bodies)
    if (bd->body && bd->inWorld) impl_->refilter(bd->body.get());
}

bool PhysicsSystem::layersCollide(int a, int b) const {
  // A layer outside the table collides with nothing; this also keeps the shift within the mask's
  // width.
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (collisionMask_[a] >> b) & 1u;
}

void PhysicsSystem::setGravity(Vec3 g) {
  gravity_ = g;
  impl_->world.setGravity(bt(g));
}

size_t PhysicsSystem::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsSystem::colliderCount() const { return impl_->colliders.size(); }

void PhysicsSystem::beginFrame() {
  // Mirror the engine's fixed-step count so the last step of the frame can
  // leave interpolated poses behind.
  const Time& t = engine_.time();
  impl_->accumulator += t.deltaTime;
  int steps = 0;
  int maxSteps = engine_.options().maxPhysicsStepsPerFrame;
  // Counts steps as a fixed-step loop does. A frame of 0.05 with steps of 0.02 gives 2 steps and
  // leaves 0.01, so alpha is 0.5. The small tolerance lets a time just short of a step count as
  // one, which can leave a value slightly below zero; that is reset afterwards.
  while (impl_->accumulator + kTimeEpsilon >= t.fixedDeltaTime) {
    // At the limit the remaining time is thrown away, so one slow frame does not cause ever more
    // steps in the following ones.
    if (steps == maxSteps) {
      impl_->accumulator = 0;
      break;
    }
    impl_->accumulator -= t.fixedDeltaTime;
    ++steps;
  }
  if (impl_->accumulator < 0) impl_->accumulator = 0;
  impl_->stepsThisFrame = steps;
  impl_->stepsDone = 0;
  impl_->alpha = t.fixedDeltaTime > 0 ? std::clamp(float(impl_->accumulator / t.fixedDeltaTime), 0.0f, 1.0f) : 1.0f;
  bool anyInterpolated = false;
  for (auto& b : impl_->bodies)
    anyInterpolated = anyInterpolated || b->rigidbody->interpolation == RigidbodyInterpolation::Interpolate;
  if (!anyInterpolated) return;
  // The step calls see the simulated poses; the frame sees interpolated ones.
  if (steps > 0) impl_->writeBack(false);
  else if (t.timeScale > 0) impl_->writeBack(true);
}

void PhysicsSystem::endFrame() {
  // Re-align the mirrored step count should it have drifted from the engine's.
  const Time& t = engine_.time();
  // If 2 steps were expected and 1 was run, one step's time is given back; if 3 were run, one is
  // taken off, but not below zero.
  if (impl_->stepsDone != impl_->stepsThisFrame)
    impl_->accumulator = std::max(0.0, impl_->accumulator + (impl_->stepsThisFrame - impl_->stepsDone) * double(t.fixedDeltaTime));
}

void PhysicsSystem::physicsStep(float dt) {
  // Wheels and damping divide by dt, so a step without length is refused.
  if (dt <= 0) return;
  ++steps_;
  impl_->step(dt);
}

void PhysicsSystem::sceneUnloaded() {
  // The pairs are forgotten without exit events, as the scene they belonged to is gone.
  impl_->pairs.clear();
  impl_->surfaceResolver = nullptr;
}

void PhysicsSystem::setSurfaceResolver(SurfaceResolver resolver) {
  impl_->surfaceResolver = std::move(resolver);
  for (auto& w : impl_->wheels) w->surfaceAt = {1e30f, 0, 0};  // ask again at the next step
}

void PhysicsSystem::add(Collider& c) { impl_->addCollider(c); }
void PhysicsSystem::remove(Collider& c) { impl_->removeCollider(c); }
void PhysicsSystem::add(Rigidbody& b) { impl_->addBody(b); }
void PhysicsSystem::remove(Rigidbody& b) { impl_->removeBody(b); }

void PhysicsSystem::add(WheelCollider& w) {
  if (w.record_) return;
  auto r = std::make_unique<WheelRecord>();
  r->wheel = &w;
  w.record_ = r.get();
  impl_->wheels.push_back(std::move(r));
}

void PhysicsSystem::remove(WheelCollider& w) {
  // The record pointer doubles as the sign of being registered, so removing twice does nothing.
  WheelRecord* r = w.record_;
  if (!r) return;
  w.record_ = nullptr;
  std::erase_if(impl_->wheels, [&](auto& p) { return p.get() == r; });
}

void PhysicsSystem::add(ConfigurableJoint& j) {
  if (j.record_) return;
  auto r = std::make_unique<JointRecord>();
  r->joint = &j;
  j.record_ = r.get();
  impl_->joints.push_back(std::move(r));
}

void PhysicsSystem::remove(ConfigurableJoint& j) {
  JointRecord* r = j.record_;
  if (!r) return;
  // The constraint must leave the world before its record is erased.
  impl_->dropConstraint(*r);
  j.record_ = nullptr;
  std::erase_if(impl_->joints, [&](auto& p) { return p.get() == r; });
}

// Finds the nearest collider along the ray on the layers in the mask. On a miss it returns false
// and leaves hit untouched. It sees the world as Bullet knows it, so a collider that was moved or
// enabled since the last step is met in its new state only after the next one.
bool PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                            bool hitTriggers) {
  Vec3 dir = direction.normalized();
  // A direction without length cannot be normalised and gives no ray. Any other length will do,
  // since only maxDistance sets the reach.
  if (dir.length() < 0.5f || maxDistance <= 0) return false;
  struct Ray : ClosestRay {
    const Impl* impl;
    uint32_t mask;
    bool triggers;
    Ray(const Impl* i, uint32_t m, bool t, btVector3 a, btVector3 b) : ClosestRay(a, b), impl(i), mask(m), triggers(t) {}
    bool admits(const btCollisionObject& o) const override {
      auto* t = Impl::tagOf(&o);
      if (!t || (!triggers && impl->isTrigger(t))) return false;
      if (t->body && t->body->children.empty()) return false;
      return (mask >> (impl->layerOf(t) & 31)) & 1u;
    }
  };
  btVector3 from = bt(origin), to = bt(origin + dir * maxDistance);
  Ray ray(impl_.get(), layerMask, hitTriggers, from, to);
  impl_->world.rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  hit.point = ov3(ray.m_hitPointWorld);
  hit.normal = ov3(ray.m_hitNormalWorld).normalized();
  hit.distance = float(ray.m_closestHitFraction) * maxDistance;
  hit.collider = impl_->colliderAt(ray.m_collisionObject, -1);
  hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
  return true;
}

// --- Components --------------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
  // The binding of the last step answers quickly; before the first one, the hierarchy is searched.
  if (record_ && record_->owner) return record_->owner->rigidbody;
  return getInParent<Rigidbody>();
}

void Collider::onEnable() { PhysicsSystem::of(engine()).add(*this); }
void Collider::onDisable() {
  // Unlike enabling, this does not create the system: if none exists, there is nothing to leave.
  if (auto* s = engine().system<PhysicsSystem>()) s->remove(*this);
}

void Rigidbody::onEnable() { PhysicsSystem::of(engine()).add(*this); }
void Rigidbody::onDisable() {
  if (auto* s = engine().system<PhysicsSystem>()) s->remove(*this);
}

// A value that still waits for the Bullet body comes first, so code reads back what it has just
// set.
Vec3 Rigidbody::velocity() const {
  if (velocityPending_) return pendingVelocity_;
  if (record_ && record_->body) return ov3(record_->body->getLinearVelocity());
  return {};
}

void Rigidbody::setVelocity(Vec3 v) {
  if (record_ && record_->body) {
    record_->body->setLinearVelocity(bt(v));
    // Setting a velocity of zero does not wake a sleeping body, as it changes nothing for it.
    if (v.length() > 0) record_->body->activate();
    return;
  }
  pendingVelocity_ = v;
  velocityPending_ = true;
}

Vec3 Rigidbody::angularVelocity() const {
  if (angularVelocityPending_) return pendingAngularVelocity_;
  if (record_ && record_->body) return ov3(record_->body->getAngularVelocity());
  return {};
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (record_ && record_->body) {
    record_->body->setAngularVelocity(bt(w));
    if (w.length() > 0) record_->body->activate();
    return;
  }
  pendingAngularVelocity_ = w;
  angularVelocityPending_ = true;
}

Vec3 Rigidbody::worldCenterOfMass() const {
  // If code has changed the centre since the last step, Bullet still holds the old one, and the
  // transform gives the better answer.
  if (record_ && record_->body && near(record_->com, centerOfMass_, kCenterOfMassTolerance))
    return ov3(record_->body->getWorldTransform().getOrigin());
  return transform().transformPoint(centerOfMass_);
}

// The simulated position, which can be ahead of an interpolated transform. Game code that computes
// forces gets values that match the next step.
Vec3 Rigidbody::position() const {
  if (record_ && record_->body) {
    btTransform pose = record_->body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -bt(record_->com));
    return ov3(pose.getOrigin());
  }
  return transform().position();
}

Quat Rigidbody::rotation() const {
  // Needs no correction for the centre of mass, which shifts the origin but does not turn the
  // frame.
  if (record_ && record_->body) return ovq(record_->body->getWorldTransform().getRotation());
  return transform().rotation();
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  // Adds the speed from turning to that of the centre: turning at 2 about y, a point 3 ahead along
  // z gains 6 along x.
  return velocity() + cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// Queued until the next step, which uses it once. A push that should last has to be added again
// for each step.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) { pendingForces_.push_back({force, {}, false, false, mode}); }

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
  // The direction is turned into world space now, so a later rotation of the object does not
  // change it.
  AddForce(transform().transformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  pendingForces_.push_back({force, worldPoint, true, false, mode});
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) { pendingForces_.push_back({torque, {}, false, true, mode}); }

bool Rigidbody::IsSleeping() const {
  return record_ && record_->body && !record_->kinematic && !record_->body->isActive();
}

void Rigidbody::WakeUp() {
  // The forcing argument is needed for kinematic bodies, which a plain activate skips.
  if (record_ && record_->body) record_->body->activate(true);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  if (!record_) {
    // An unregistered wheel has no simulated centre, so its mount is reported instead.
    position = transform().position();
    rotation = transform().rotation();
    return;
  }
  position = center_;
  // Read from the right: the wheel first spins about its axle, then steers about up, then takes on
  // the mount's rotation. In another order a steered wheel would wobble as it spins.
  rotation = transform().rotation() * Quat::angleAxis(steerAngle, Vec3::up()) *
             Quat::angleAxis(spinDegrees_, Vec3::right());
}

Rigidbody* WheelCollider::attachedRigidbody() const { return getInParent<Rigidbody>(); }

void WheelCollider::onEnable() { PhysicsSystem::of(engine()).add(*this); }
void WheelCollider::onDisable() {
  if (auto* s = engine().system<PhysicsSystem>()) s->remove(*this);
}

void ConfigurableJoint::onEnable() { PhysicsSystem::of(engine()).add(*this); }
void ConfigurableJoint::onDisable() {
  if (auto* s = engine().system<PhysicsSystem>()) s->remove(*this);
}

}  // namespace ov
