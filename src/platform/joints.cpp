// The configurable joint: a six-motion constraint rebuilt whenever its
// bodies or settings change, and the component's registration.
#include "platform/physics_internal.h"

namespace ov {

using namespace physics_detail;

// The world keeps a plain pointer to the constraint, so it is removed there before being freed.
// Clearing hasBuilt makes the next syncJoint() build again.
void PhysicsSystem::Impl::dropConstraint(JointRecord& j) {
  if (j.constraint) world.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.hasBuilt = false;
  j.a = j.b = nullptr;
}

// Snapshot that syncJoint() compares to decide on a rebuild. The centres of mass belong to it
// because the constraint frames are measured from them.
JointSignature PhysicsSystem::Impl::signatureOf(const ConfigurableJoint& j, BodyRecord* a, BodyRecord* b) const {
  JointSignature s;
  s.bodyA = a;
  s.bodyB = b;
  s.comA = a ? a->com : Vec3{};
  s.comB = b ? b->com : Vec3{};
  s.anchor = j.anchor;
  s.axis = j.axis;
  s.secondaryAxis = j.secondaryAxis;
  s.worldSpace = j.configuredInWorldSpace;
  s.motions = {j.xMotion, j.yMotion, j.zMotion, j.angularXMotion, j.angularYMotion, j.angularZMotion};
  s.limits = {j.linearLimit, j.lowAngularXLimit, j.highAngularXLimit, j.angularYLimit, j.angularZLimit};
  return s;
}

// Does nothing while the signature matches the last build; otherwise drops the old constraint and
// builds a new one from the bodies' current poses.
void PhysicsSystem::Impl::syncJoint(JointRecord& jr) {
  ConfigurableJoint& j = *jr.joint;
  Rigidbody* own = j.body();
  BodyRecord* a = own ? own->record_ : nullptr;
  Rigidbody* other = j.connectedBody.get();
  BodyRecord* b = other ? other->record_ : nullptr;
  // A record without a Bullet body counts as no body.
  if (a && !a->body) a = nullptr;
  if (b && !b->body) b = nullptr;
  JointSignature sig = signatureOf(j, a, b);
  if (jr.hasBuilt && sig == jr.built) return;
  dropConstraint(jr);
  // Stored before the early returns below, so a joint that cannot be built is not tried again
  // until its signature changes. It has to follow dropConstraint(), which resets hasBuilt.
  jr.built = sig;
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
  // A unit vector has length 1, so anything under 0.5 means the axis was degenerate.
  if (x.length() < 0.5f) x = Vec3::right();
  Vec3 z = cross(x, y).normalized();
  // The secondary axis was missing or parallel to x. Up replaces it unless x is itself nearly
  // vertical: for x = (0, 1, 0) right is used, since up would give a zero cross product again.
  if (z.length() < 0.5f) z = cross(x, std::fabs(x.y) < 0.9f ? Vec3::up() : Vec3::right()).normalized();
  y = cross(z, x);
  // btMatrix3x3 takes its values row by row, so x, y and z end up as the columns.
  btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  // Bullet places a body's origin at its centre of mass, hence the subtraction.
  btTransform frameA(basis, bt(j.anchor.scaled(t.lossyScale()) - a->com));
  btTransform worldFrame = a->body->getWorldTransform() * frameA;
  if (b) {
    // Both frames coincide at this moment, so the pose at build time is the zero from which the
    // limits are measured.
    btTransform frameB = b->body->getWorldTransform().inverse() * worldFrame;
    jr.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, frameA, frameB);
  } else {
    // Bullet holds a single body against the world through frame B.
    jr.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, frameA);
  }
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
  // Y is the middle angle of the constraint's rotation order and becomes singular at 90 degrees,
  // so a limit of 120 is held to 89.
  float y89 = 89 * kDegToRad;
  auto ax = range(j.angularXMotion, j.lowAngularXLimit * kDegToRad, j.highAngularXLimit * kDegToRad);
  auto ay = range(j.angularYMotion, -std::min(std::fabs(j.angularYLimit) * kDegToRad, y89),
                  std::min(std::fabs(j.angularYLimit) * kDegToRad, y89));
  auto az = range(j.angularZMotion, -std::fabs(j.angularZLimit) * kDegToRad, std::fabs(j.angularZLimit) * kDegToRad);
  jr.constraint->setLimit(3, ax.first, ax.second);
  jr.constraint->setLimit(4, ay.first, ay.second);
  jr.constraint->setLimit(5, az.first, az.second);
  // The second argument turns off collisions between the two linked bodies.
  world.addConstraint(jr.constraint.get(), true);
  // A sleeping body would not respond to the new constraint.
  a->body->activate();
  if (b) b->body->activate();
}

// --- Registration ------------------------------------------------------------------

void PhysicsSystem::add(ConfigurableJoint& j) {
  // Adding twice is harmless. Only the record is made here; the constraint itself comes from
  // syncJoint().
  if (j.record_) return;
  auto r = std::make_unique<JointRecord>();
  r->joint = &j;
  j.record_ = r.get();
  impl_->joints.push_back(std::move(r));
}

void PhysicsSystem::remove(ConfigurableJoint& j) {
  JointRecord* r = j.record_;
  if (!r) return;
  // The constraint must leave the world before erasing the record frees it.
  impl_->dropConstraint(*r);
  j.record_ = nullptr;
  std::erase_if(impl_->joints, [&](auto& p) { return p.get() == r; });
}

void ConfigurableJoint::onEnable() { PhysicsSystem::of(engine()).add(*this); }
void ConfigurableJoint::onDisable() {
  if (auto* s = engine().system<PhysicsSystem>()) s->remove(*this);
}

}  // namespace ov
