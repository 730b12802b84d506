// The physics world: Bullet's world and the PhysicsSystem in front of it
// (layers, gravity, the frame's step count, registration, ray queries),
// and the step that syncs the components into Bullet, simulates, writes
// the poses back and reports the contacts.
#include "platform/physics_internal.h"

namespace ov {

using namespace physics_detail;

// --- The world ------------------------------------------------------------------------

// Contact and algorithm pools sized for a scene of a few vehicles among
// static colliders: Bullet's default (4,096 of each, about 4.5 MB) is made for
// large simulations, and a pool that runs out takes its further entries from
// the heap.
btDefaultCollisionConstructionInfo physics_detail::collisionPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

PhysicsSystem::Impl::Impl(PhysicsSystem& s) : system(s) {
  filter.impl = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setForceUpdateAllAabbs(false);
  world.setGravity(bt(s.gravity()));
}

PhysicsSystem::Impl::~Impl() {
  for (auto& j : joints) dropConstraint(*j);
  for (auto& c : colliders) unbuild(*c);
  for (auto& b : bodies) removeBodyFromWorld(*b);
}

void PhysicsSystem::Impl::addCollider(Collider& c) {
  if (c.record_) return;
  auto r = std::make_unique<ColliderRecord>();
  r->collider = &c;
  r->ref.reset(&c);
  c.record_ = r.get();
  colliders.push_back(std::move(r));  // unbuilt: its own binding is looked up at the next step
}

void PhysicsSystem::Impl::removeCollider(Collider& c) {
  ColliderRecord* r = c.record_;
  if (!r) return;
  forgetPairsOf(&c);
  unbuild(*r);
  c.record_ = nullptr;
  std::erase_if(colliders, [&](auto& p) { return p.get() == r; });
}

void PhysicsSystem::Impl::addBody(Rigidbody& rb) {
  if (rb.record_) return;
  auto r = std::make_unique<BodyRecord>();
  r->rigidbody = &rb;
  r->tag.body = r.get();
  r->compound = std::make_unique<btCompoundShape>(true, 4);
  rb.record_ = r.get();
  bodies.push_back(std::move(r));
  bindingsDirty = true;
}

void PhysicsSystem::Impl::removeBody(Rigidbody& rb) {
  BodyRecord* r = rb.record_;
  if (!r) return;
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

// Pairs were filtered when they were made: a changed layer needs new ones.
void PhysicsSystem::Impl::refilter(btCollisionObject* o) {
  if (!o->getBroadphaseHandle()) return;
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

void PhysicsSystem::Impl::step(float dt) {
  computeRigs();
  for (auto& b : bodies) syncBody(*b, dt);
  for (auto& c : colliders) syncCollider(*c);
  bindingsDirty = false;
  for (auto& b : bodies)
    if (b->shapeDirty) applyCompound(*b);
  for (auto& j : joints) syncJoint(*j);
  for (auto& b : bodies) applyForces(*b);
  stepWheels(dt);
  for (auto& b : bodies) {
    b->preStepVelocity = b->body ? ov3(b->body->getLinearVelocity()) : Vec3{};
    if (b->body) b->previousPose = b->body->getWorldTransform();
  }
  world.stepSimulation(dt, 0, dt);
  ++stepsDone;
  writeBack(stepsDone >= stepsThisFrame);
  auto now = gatherContacts();
  gather2D(now);
  auto events = diffPairs(now);
  dispatch(events);
}

// --- PhysicsSystem ----------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
  collisionMask_.fill(kAllLayers);
  defineLayer(0, "Default");
  defineLayer(1, "TransparentFX");
  defineLayer(2, "Ignore Raycast");
  defineLayer(4, "Water");
  defineLayer(5, "UI");
}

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
  return index >= 0 && index < kLayerCount ? layerNames_[index] : none;
}

void PhysicsSystem::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) throw std::out_of_range("layer index");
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
  while (impl_->accumulator + kTimeEpsilon >= t.fixedDeltaTime) {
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
  if (impl_->stepsDone != impl_->stepsThisFrame)
    impl_->accumulator = std::max(0.0, impl_->accumulator + (impl_->stepsThisFrame - impl_->stepsDone) * double(t.fixedDeltaTime));
}

void PhysicsSystem::physicsStep(float dt) {
  if (dt <= 0) return;
  ++steps_;
  impl_->step(dt);
}

void PhysicsSystem::sceneUnloaded() {
  impl_->pairs.clear();
  impl_->surfaceResolver = nullptr;
}

void PhysicsSystem::add(Collider& c) { impl_->addCollider(c); }
void PhysicsSystem::remove(Collider& c) { impl_->removeCollider(c); }
void PhysicsSystem::add(Rigidbody& b) { impl_->addBody(b); }
void PhysicsSystem::remove(Rigidbody& b) { impl_->removeBody(b); }

bool PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                            bool hitTriggers) {
  Vec3 dir = direction.normalized();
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

}  // namespace ov
