// Contacts: the pairs Bullet touched in a step, compared with the last
// step's into enter, stay and exit events, and told to the components of
// the objects involved.
#include "platform/physics_internal.h"

namespace ov {

using namespace physics_detail;

// Removes the pairs without raising events. Since diffPairs finds exits by walking pairs, a
// forgotten trigger pair gets no TriggerExit, and if it touches again the next diff reports it as
// a new enter.
void PhysicsSystem::Impl::forgetPairsOf(const Collider* c) {
  std::erase_if(pairs, [&](auto& kv) { return kv.first.a == c || kv.first.b == c; });
}

// Merges Bullet's manifolds into one entry per pair of colliders. Two bodies with several shapes
// can yield several pairs from one manifold, because the collider is looked up per contact point.
auto PhysicsSystem::Impl::gatherContacts() -> std::map<PairKey, PairState> {
  std::map<PairKey, PairState> now;
  int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    const ObjectTag* ta = tagOf(m->getBody0());
    const ObjectTag* tb = tagOf(m->getBody1());
    if (!ta || !tb) continue;
    bool trigger = isTrigger(ta) || isTrigger(tb);
    float limit = trigger ? kTriggerContactDistance : kSolidContactDistance;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Bullet also keeps points whose shapes are still slightly apart (positive distance), so a
      // manifold alone does not prove touch. A pair enters the map only once one of its points is
      // within the limit.
      if (pt.getDistance() > limit) continue;
      Collider* ca = colliderAt(m->getBody0(), pt.m_index0);
      Collider* cb = colliderAt(m->getBody1(), pt.m_index1);
      if (!ca || !cb || ca == cb) continue;
      // Ordering by address gives the same key whichever body Bullet lists first; otherwise a pair
      // could seem new from one step to the next.
      bool swap = cb < ca;
      PairKey key{swap ? cb : ca, swap ? ca : cb};
      auto [it, fresh] = now.try_emplace(key);
      if (fresh) {
        it->second.a.reset(const_cast<Collider*>(key.a));
        it->second.b.reset(const_cast<Collider*>(key.b));
        it->second.trigger = trigger;
      }
      Vec3 normal = ov3(pt.m_normalWorldOnB);  // from body1 towards body0
      // Keeps the rule that a stored normal points from the pair's b towards its a. After a swap,
      // a is body1's collider, so Bullet's direction has to be turned round.
      if (swap) normal = -normal;
      // Further points are dropped, but the pair itself still counts as touching.
      if (it->second.contacts.size() < 4)
        it->second.contacts.push_back({ov3(pt.getPositionWorldOnB()), normal, float(pt.getDistance())});
    }
  }
  return now;
}

// A collider without a rigidbody counts as standing still, so its side adds zero to the relative
// velocity.
Vec3 PhysicsSystem::Impl::preStepVelocityOf(const Collider* c) const {
  Rigidbody* rb = c->record_ && c->record_->owner ? c->record_->owner->rigidbody : nullptr;
  return rb && rb->record_ ? rb->record_->preStepVelocity : Vec3{};
}

// Solid pairs raise an event only when new; trigger pairs raise enter, then stay on each later
// step, then exit. The map passed in is moved from, so the caller must not read it afterwards.
auto PhysicsSystem::Impl::diffPairs(std::map<PairKey, PairState>& now) -> std::vector<Event> {
  std::vector<Event> events;
  for (auto& [key, state] : now) {
    bool known = pairs.count(key) > 0;
    if (state.trigger) {
      events.push_back({known ? Event::TriggerStay : Event::TriggerEnter, state.a, state.b, {}, {}});
    } else if (!known) {
      // Velocity of a as seen from b. With a at (3,0,0) and b still it is (3,0,0); dispatch
      // negates it for b's listeners.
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
std::vector<SceneObject*> PhysicsSystem::Impl::listenersOf(Collider& c) {
  std::vector<SceneObject*> out{&c.object()};
  if (Rigidbody* rb = c.attachedRigidbody())
    if (&rb->object() != &c.object()) out.push_back(&rb->object());
  return out;
}

void PhysicsSystem::Impl::tell(Collider& self, const std::function<void(Component&)>& call, const char* what) {
  for (SceneObject* o : listenersOf(self)) {
    // The targets are collected before any is called, because a callback may add or remove
    // components and upset the walk over the object's list. Each Ref is tested again just before
    // its call.
    std::vector<Ref<Component>> targets;
    for (auto& c : o->components())
      if (c->callbackMask() & kWantsContacts) targets.emplace_back(c.get());
    for (auto& t : targets)
      if (t && t->isActiveAndEnabled()) system.engine().guard(t.get(), what, [&] { call(*t); });
  }
}

// Side a hears first. Its callbacks may destroy either collider, so both Refs are tested again
// before b is told. Exits are delivered even to a disabled collider.
void PhysicsSystem::Impl::dispatch(std::vector<Event>& events) {
  for (auto& e : events) {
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
        // The view from b: velocity and normals are reversed, so in each Collision the normals
        // point towards the listener's own collider.
        Collision forB{&a, a.attachedRigidbody(), &a.object(), &b, -e.relativeVelocity, e.contacts};
        for (auto& p : forB.contacts) p.normal = -p.normal;
        tell(b, [&](Component& c) { c.onCollisionEnter(forB); }, "collision enter");
        break;
      }
    }
  }
}

}  // namespace ov
