// Rigid bodies: the Bullet body behind each one (its compound of
// colliders, mass, centre of mass, kinematic state), the forces asked for
// between steps, the poses written back after a step, and the component.
#include "platform/physics_internal.h"

namespace ov {

using namespace physics_detail;

// Rebuilds the compound from b.children in list order, so child i of the compound is
// b.children[i]; refreshChildPoses and moveCenterOfMass rely on that match when they update a
// child by index.
void PhysicsSystem::Impl::applyCompound(BodyRecord& b) {
  auto& compound = *b.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  const Transform& bodyT = b.rigidbody->transform();
  // Bullet takes a body's origin as its centre of mass, so the body frame is the object's pose
  // shifted by b.com. With com (0, 1, 0), a collider at the object's origin gets a child pose at y
  // = -1.
  btTransform bodyFrameInv = (poseOf(bodyT) * btTransform(btQuaternion::getIdentity(), bt(b.com))).inverse();
  for (auto* c : b.children) {
    c->childPose = bodyFrameInv * poseOf(c->collider->transform()) * c->shapeOffset;
    compound.addChildShape(c->childPose, c->shape.get());
  }
  // Must come before updateMass: Bullet derives a compound's inertia from its local bounding box.
  compound.recalculateLocalAabb();
  b.shapeDirty = false;
  updateMass(b);
  // Cached pairs may still hold contact data for the removed child shapes, so they are dropped. On
  // the call from createBody the body has no broadphase handle yet and this is skipped.
  if (b.body && b.body->getBroadphaseHandle()) {
    world.updateSingleAabb(b.body.get());
    world.getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
  }
}

void PhysicsSystem::Impl::updateMass(BodyRecord& b) {
  if (!b.body) return;
  if (b.kinematic) {
    b.body->setMassProps(0, btVector3(0, 0, 0));
  } else {
    // Bullet treats a mass of zero as static, so a dynamic body keeps at least this much.
    float mass = std::max(b.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    // Written as a negated comparison so that NaN is caught too. A body of mass 2 without
    // colliders gets 0.2 on each axis; a zero would make Bullet lock rotation about that axis.
    for (int i = 0; i < 3; ++i)
      if (!(inertia[i] > 1e-6f)) inertia[i] = mass * 0.1f;  // a point mass still needs to turn
    b.body->setMassProps(mass, inertia);
  }
  // setMassProps changes only the local inverse inertia; the world-space tensor has to be derived
  // again from it and the current orientation.
  b.body->updateInertiaTensor();
}

void PhysicsSystem::Impl::removeBodyFromWorld(BodyRecord& b) {
  if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

// Flags, shape and mass are settled before the body joins the world, because Bullet sorts bodies
// into static and moving when they are added. It ends with markWritten, so the rest of the same
// syncBody call sees no moved transform.
void PhysicsSystem::Impl::createBody(BodyRecord& b) {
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
  // Velocities set before the body existed were kept on the component; they take effect here and
  // the flags are cleared so they apply once.
  if (rb.velocityPending_) b.body->setLinearVelocity(bt(rb.pendingVelocity_));
  if (rb.angularVelocityPending_) b.body->setAngularVelocity(bt(rb.pendingAngularVelocity_));
  rb.velocityPending_ = rb.angularVelocityPending_ = false;
  markWritten(b);
}

void PhysicsSystem::Impl::applyKinematicFlags(BodyRecord& b) {
  int flags = b.body->getCollisionFlags();
  if (b.kinematic) {
    b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.body->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Forced, because setActivationState would not leave the DISABLE_DEACTIVATION state that a
    // kinematic phase set.
    b.body->forceActivationState(ACTIVE_TAG);
    b.body->setDeactivationTime(0);
  }
  updateMass(b);
}

// Remembers the local pose and parent as read back from the transform, which lets syncBody and
// writeBack use exact comparison to detect a move by code. Local values are used so that a child
// merely carried along by its parent does not count as moved.
void PhysicsSystem::Impl::markWritten(BodyRecord& b) {
  Transform& t = b.rigidbody->transform();
  b.written = true;
  b.writtenLocalPosition = t.localPosition();
  b.writtenLocalRotation = t.localRotation();
  b.parentSeen = t.parent();
}

// Compares the component with the values last copied into the record and passes differences on to
// Bullet, creating the body on first use. dt must be above zero, since the damping conversion
// divides by it.
void PhysicsSystem::Impl::syncBody(BodyRecord& b, float dt) {
  Rigidbody& rb = *b.rigidbody;
  if (!b.body) {
    createBody(b);
  }
  Transform& t = rb.transform();
  if (b.shapeDirty) applyCompound(b);
  if (rb.isKinematic != b.kinematic) {
    // Taken out and added again because Bullet decides on adding whether a body belongs to the
    // list it moves.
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
  // Set after any addRigidBody above, because adding a body gives it the world's own gravity.
  b.body->setGravity(rb.useGravity && !b.kinematic ? bt(system.gravity()) : btVector3(0, 0, 0));
  // Bullet multiplies velocity by (1 - damping)^dt, while drag here should remove drag * dt of it
  // per step, so the power is inverted. Drag 5 at dt 0.02 keeps 0.9; 0.9^50 is about 0.005, giving
  // damping 0.995, and 0.005^0.02 is 0.9 again. Drag * dt of 1 or more stops the body in one step.
  auto damping = [dt](float perSecond) {
    float keep = std::clamp(1.0f - perSecond * dt, 0.0f, 1.0f);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
  };
  b.body->setDamping(damping(std::max(0.0f, rb.drag)), damping(std::max(0.0f, rb.angularDrag)));

  btTransform com(btQuaternion::getIdentity(), bt(b.com));
  if (b.kinematic) {
    b.body->setWorldTransform(poseOf(t) * com);
  } else {
    // A dynamic body follows its transform only if code changed it since the last write; otherwise
    // the simulation owns the pose, and copying back an interpolated transform would drag the body
    // backwards.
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

// Also resets the previous pose, so that interpolation does not sweep the object from the old
// place to the new one. Velocity is kept, and the body is woken so that it reacts to its new
// surroundings.
void PhysicsSystem::Impl::teleport(BodyRecord& b, const btTransform& pose) {
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.previousPose = pose;
  b.body->activate();
  if (b.body->getBroadphaseHandle()) world.updateSingleAabb(b.body.get());
}

// Children moved relative to their body (an animated part, a moved marker).
void PhysicsSystem::Impl::refreshChildPoses(BodyRecord& b) {
  if (b.children.empty()) return;
  btTransform bodyFrameInv = (poseOf(b.rigidbody->transform()) * btTransform(btQuaternion::getIdentity(), bt(b.com))).inverse();
  bool changed = false;
  for (size_t i = 0; i < b.children.size(); ++i) {
    ColliderRecord* c = b.children[i];
    if (&c->collider->object() == &b.rigidbody->object()) continue;  // same frame as the body
    btTransform pose = bodyFrameInv * poseOf(c->collider->transform()) * c->shapeOffset;
    // The dot product is the cosine of half the angle between the rotations, so 0.999999 tolerates
    // about 0.16 degrees. The comparison is with the last stored pose, so slow drift adds up until
    // it passes the threshold.
    if (near(ov3(pose.getOrigin()), ov3(c->childPose.getOrigin()), 1e-4f) &&
        pose.getRotation().dot(c->childPose.getRotation()) > 0.999999f)
      continue;
    c->childPose = pose;
    // Passing false puts off the bounding box update, which then runs once after the loop.
    b.compound->updateChildTransform(int(i), pose, false);
    changed = true;
  }
  if (changed) {
    b.compound->recalculateLocalAabb();
    updateMass(b);
  }
}

// Moves the body's origin without moving the object or its colliders in the world. Going from com
// (0, 0, 0) to (0, -0.5, 0) lowers the origin by 0.5, so each child pose rises by 0.5.
void PhysicsSystem::Impl::moveCenterOfMass(BodyRecord& b, Vec3 com) {
  // Read while b.com still holds the old offset.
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
  b.previousPose = pose;
  updateMass(b);
}

// Walks to the root of the hierarchy, so the topmost ancestor with a registered Rigidbody wins, or
// the body itself if there is none. Depth counts all ancestors: a wheel under an arm without a
// body under a car has depth 2 and the car as rigRoot.
void PhysicsSystem::Impl::computeRigs() {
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

void PhysicsSystem::Impl::applyForces(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  if (rb.pendingForces_.empty()) return;
  // The queue is emptied before the early return, so forces on a kinematic body are dropped rather
  // than saved up for when it turns dynamic.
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
          // Torque is inertia times angular acceleration, so multiplying by the world inertia
          // makes the result independent of the body's mass and shape.
          btVector3 scaled = b.body->getInvInertiaTensorWorld().inverse() * v;
          if (f.mode == ForceMode::Acceleration) b.body->applyTorque(scaled);
          else b.body->applyTorqueImpulse(scaled);
          break;
        }
      }
      continue;
    }
    // The lever arm runs from the centre of mass; a zero arm gives a push without spin.
    btVector3 rel = f.atPoint ? bt(f.point) - comWorld : btVector3(0, 0, 0);
    switch (f.mode) {
      case ForceMode::Force: b.body->applyForce(v, rel); break;
      // Scaling by mass cancels Bullet's division: 3 on a body of mass 2 becomes a force of 6 and
      // accelerates it by 3. Forces act over the step, whereas impulses change velocity at once.
      case ForceMode::Acceleration: b.body->applyForce(v * mass, rel); break;
      case ForceMode::Impulse: b.body->applyImpulse(v, rel); break;
      case ForceMode::VelocityChange: b.body->applyImpulse(v * mass, rel); break;
    }
  }
}

void PhysicsSystem::Impl::writeBack(bool interpolate) {
  std::vector<BodyRecord*> order;
  for (auto& b : bodies)
    if (b->body && !b->kinematic) order.push_back(b.get());
  // Parents go first: a child's world pose is stored relative to its parent, so moving the parent
  // afterwards would carry the child away from its body.
  std::stable_sort(order.begin(), order.end(), [](auto* x, auto* y) { return x->depth < y->depth; });
  for (auto* b : order) {
    Transform& t = b->rigidbody->transform();
    // Moved by code since the last write: the next step takes it from there.
    if (t.parent() != b->parentSeen || t.localPosition() != b->writtenLocalPosition ||
        t.localRotation() != b->writtenLocalRotation)
      continue;
    btTransform pose = b->body->getWorldTransform();
    // Blends from the previous pose to the current one: x from 1 to 2 at alpha 0.25 shows 1.25.
    // Only the transform gets this; the body keeps its true pose.
    if (interpolate && b->rigidbody->interpolation == RigidbodyInterpolation::Interpolate) {
      btTransform from = b->previousPose;
      btVector3 p = from.getOrigin().lerp(pose.getOrigin(), alpha);
      btQuaternion q = from.getRotation().slerp(pose.getRotation(), alpha);
      pose = btTransform(q, p);
    }
    // Steps back from the centre of mass to the object's origin.
    pose = pose * btTransform(btQuaternion::getIdentity(), -bt(b->com));
    t.setPosition(ov3(pose.getOrigin()));
    t.setRotation(ovq(pose.getRotation()));
    // Marks even an interpolated pose as ours, so the next syncBody does not take it for a
    // teleport.
    markWritten(*b);
  }
}

// --- The component -----------------------------------------------------------------

void Rigidbody::onEnable() { PhysicsSystem::of(engine()).add(*this); }
void Rigidbody::onDisable() {
  if (auto* s = engine().system<PhysicsSystem>()) s->remove(*this);
}

// A pending value wins, so a velocity set before the body exists reads back at once.
Vec3 Rigidbody::velocity() const {
  if (velocityPending_) return pendingVelocity_;
  if (record_ && record_->body) return ov3(record_->body->getLinearVelocity());
  return {};
}

void Rigidbody::setVelocity(Vec3 v) {
  if (record_ && record_->body) {
    record_->body->setLinearVelocity(bt(v));
    // Bullet does not move a sleeping body, so a real velocity has to wake it; setting zero lets
    // it sleep on.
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

// After the centre of mass is changed, the body's origin is out of date until syncBody moves it,
// so the transform is used meanwhile.
Vec3 Rigidbody::worldCenterOfMass() const {
  if (record_ && record_->body && near(record_->com, centerOfMass_, kCenterOfMassTolerance))
    return ov3(record_->body->getWorldTransform().getOrigin());
  return transform().transformPoint(centerOfMass_);
}

// Gives the simulated pose, which can be ahead of an interpolated transform.
Vec3 Rigidbody::position() const {
  if (record_ && record_->body) {
    btTransform pose = record_->body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -bt(record_->com));
    return ov3(pose.getOrigin());
  }
  return transform().position();
}

Quat Rigidbody::rotation() const {
  if (record_ && record_->body) return ovq(record_->body->getWorldTransform().getRotation());
  return transform().rotation();
}

// Adds the spin's share, angular velocity cross the arm from the centre of mass: (0, 2, 0) with an
// arm of (1, 0, 0) adds (0, 0, -2).
Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  return velocity() + cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// Only queues the force; velocity() does not show it until applyForces has run.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) { pendingForces_.push_back({force, {}, false, false, mode}); }

// The direction is turned into world space now, so later rotation of the object does not change
// it.
void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
  AddForce(transform().transformDirection(localForce), mode);
}

// The point stays fixed in the world; its arm is measured when applyForces runs, from wherever the
// body is then.
void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  pendingForces_.push_back({force, worldPoint, true, false, mode});
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) { pendingForces_.push_back({torque, {}, false, true, mode}); }

// False without a body and for kinematic ones, which are kept from deactivating.
bool Rigidbody::IsSleeping() const {
  return record_ && record_->body && !record_->kinematic && !record_->body->isActive();
}

void Rigidbody::WakeUp() {
  if (record_ && record_->body) record_->body->activate(true);
}

}  // namespace ov
