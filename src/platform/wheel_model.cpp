// The raycast wheel: the suspension ray, the spring and damper, the tyre
// forces within the grip of the ground under it, its spin, and the
// component's pose and registration.
#include "platform/physics_internal.h"

namespace ov {

using namespace physics_detail;

namespace {

// A wheel's ray skips triggers, its own rig and the rigs joined to it.
struct WheelRay : ClosestRay {
  const PhysicsSystem::Impl* impl;
  const BodyRecord* rig;
  // A negative layer switches the layer filter off.
  int layer;
  std::vector<const BodyRecord*> joined;
  WheelRay(const PhysicsSystem::Impl* i, const BodyRecord* r, int l, btVector3 from, btVector3 to)
      : ClosestRay(from, to), impl(i), rig(r), layer(l) {}
  // An object without a tag is refused outright. One without a body record cannot belong to a rig,
  // so only the layers decide about it.
  bool admits(const btCollisionObject& o) const override {
    const ObjectTag* t = PhysicsSystem::Impl::tagOf(&o);
    if (!t || impl->isTrigger(t)) return false;
    const BodyRecord* b = impl->bodyOf(t);
    if (b && rig && (b->rigRoot == rig || std::find(joined.begin(), joined.end(), b->rigRoot) != joined.end()))
      return false;
    return layer < 0 || impl->system.layersCollide(layer, impl->layerOf(t));
  }
};

}  // namespace

// Lists the rig at the other end of each joint that touches this rig, one joint deep. The list may
// hold duplicates, or the rig itself for a joint within it; neither matters, as stepWheels only
// has it searched for membership.
std::vector<const BodyRecord*> PhysicsSystem::Impl::jointPartners(const BodyRecord* rig) const {
  std::vector<const BodyRecord*> out;
  for (auto& j : joints) {
    if (!j->constraint || !j->a || !j->b) continue;
    if (j->a->rigRoot == rig) out.push_back(j->b->rigRoot);
    if (j->b->rigRoot == rig) out.push_back(j->a->rigRoot);
  }
  return out;
}

// Works in two passes: all rays are cast and the grounded and braked wheels counted, then the
// forces are applied. driveWheel divides the body's mass by those counts, so forces applied during
// the first pass would use unfinished ones.
void PhysicsSystem::Impl::stepWheels(float dt) {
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
      // Both poses here are the shown ones, so the interpolation cancels out and leaves the
      // wheel's offset on the body.
      btTransform rel = poseOf(rb->transform()).inverse() * mount;
      mount = objectPoseOf(*b) * rel;
    }
    Vec3 origin = ov3(mount.getOrigin());
    Quat rot = ovq(mount.getRotation());
    Vec3 up = rot * Vec3::up();
    Vec3 forward = Quat::angleAxis(w.steerAngle, up) * (rot * Vec3::forward());
    // The ray reaches the tyre's underside at full droop: a travel of 0.3 and a radius of 0.5 give
    // a length of 0.8.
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

void PhysicsSystem::Impl::applyWheel(WheelCollider* wp, WheelRecord& wr, BodyRecord* b, Vec3 origin, Vec3 up,
                                     Vec3 forward, bool hit, float distance, Vec3 point, Vec3 normal,
                                     Collider* hitCollider, float dt) {
  WheelCollider& w = *wp;
  float travel = std::max(0.0f, w.suspensionDistance);
  float radius = std::max(1e-3f, w.radius);
  w.grounded_ = hit;
  w.hit_ = WheelHit{};
  float omega = w.rpm_ * 2 * kPi / 60.0f;
  if (!hit) {
    w.compression_ = 0;
    wr.previousCompression = 0;
    // The inertia of a solid disc: a mass of 20 at radius 0.5 gives 2.5. The floor keeps the
    // divisions below finite for a massless wheel.
    float inertia = std::max(0.05f, 0.5f * w.mass * radius * radius);
    omega += w.motorTorque / inertia * dt;
    float brake = std::max(0.0f, w.brakeTorque) / inertia * dt;
    // The brake takes away at most the spin there is, so it cannot turn the wheel the other way.
    omega = std::fabs(omega) <= brake ? 0 : omega - std::copysign(brake, omega);
    omega *= 0.995f;
    w.rpm_ = omega * 60 / (2 * kPi);
    w.center_ = origin - up * travel;
  } else {
    // With travel 0.3, radius 0.5 and a hit at 0.6 the spring is compressed by 0.2. A hit nearer
    // than the radius still counts as the full travel only.
    float compression = std::clamp(travel + radius - distance, 0.0f, travel);
    // Needs a dt above zero. After a step in the air the previous compression is 0, so the whole
    // landing compression counts as this step's movement.
    float compressionSpeed = (compression - wr.previousCompression) / dt;
    wr.previousCompression = compression;
    w.compression_ = compression;
    w.center_ = origin - up * (travel - compression);
    // The ground pushes but does not pull: when the damper's rebound outweighs the spring, the
    // load is 0 instead of negative.
    float load = std::max(0.0f, w.spring * compression + w.damper * compressionSpeed);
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
  // One rpm is 6 degrees per second. fmod keeps the sign, so the angle can be negative after
  // rolling backwards.
  w.spinDegrees_ = std::fmod(w.spinDegrees_ + w.rpm_ * 6 * dt, 360.0f);
}

// Keeps the last answer while the wheel stays on the same collider and within 1 unit horizontally
// of where it was asked, so the resolver is not called at every step. Height does not count.
const WheelSurface& PhysicsSystem::Impl::surfaceUnder(WheelRecord& wr, Vec3 point, const Collider* collider) {
  Vec3 d = point - wr.surfaceAt;
  if (collider != wr.surfaceOf || d.x * d.x + d.z * d.z > 1) {
    wr.surface = surfaceResolver ? surfaceResolver(point, collider) : WheelSurface{};
    wr.surfaceAt = point;
    wr.surfaceOf = collider;
  }
  return wr.surface;
}

void PhysicsSystem::Impl::driveWheel(WheelCollider& w, BodyRecord& b, Vec3 up, Vec3 f, Vec3 side, float load,
                                     Vec3 point, float radius, float dt) {
  btRigidBody& body = *b.body;
  // A sleeping body is left asleep unless the motor asks for movement; a parked truck is not woken
  // by its own wheels.
  if (!body.isActive()) {
    if (w.motorTorque == 0) {
      w.rpm_ = 0;
      return;
    }
    body.activate();
  }
  btVector3 com = body.getWorldTransform().getOrigin();
  btVector3 rel = bt(point) - com;
  Vec3 v = ov3(body.getVelocityInLocalPoint(rel));
  float vLong = dot(v, f), vLat = dot(v, side);
  float share = float(std::max(1, b.groundedWheels));
  // A braked wheel holds its share of the body among the braked wheels: the
  // free-rolling ones hold nothing back.
  float holding = w.brakeTorque > 0 && b.brakedWheels > 0 ? float(b.brakedWheels) : share;
  // The impulse denominator is the inverse of the mass felt at the contact point. With 4000 felt,
  // four wheels grounded and two braked, a braked wheel answers for 2000 lengthwise and 1000
  // sideways.
  float massLong = 1.0f / std::max(1e-6f, float(body.computeImpulseDenominator(bt(point), bt(f)))) / holding;
  float massLat = 1.0f / std::max(1e-6f, float(body.computeImpulseDenominator(bt(point), bt(side)))) / share;

  // The force that would end the sideways slide within this one step; the grip limit below cuts it
  // down.
  float lateral = -vLat * massLat / dt;
  float drive = w.motorTorque / radius;
  const WheelSurface& ground = w.hit_.surface;
  // Brakes plus rolling resistance; the resistance holds a standing wheel too.
  float resistance = ground.rollingResistance + ground.speedResistance * std::fabs(vLong);
  float brakeLimit = std::max(0.0f, w.brakeTorque) / radius + load * resistance;
  // What would stop the wheel this step, gravity along the slope included,
  // so a braked truck stands on a hill instead of creeping down it.
  float gAlong = dot(system.gravity(), f);
  // At rest without drive, with gravity pulling at -1 along f and a mass of 1000, this gives
  // +1000, which cancels the pull exactly.
  float stop = -(vLong + (drive / std::max(1e-3f, massLong) + gAlong) * dt) * massLong / dt;
  float braking = std::clamp(stop, -brakeLimit, brakeLimit);
  float longitudinal = drive + braking;

  float gripLong = std::max(1e-3f, w.forwardGrip * ground.grip * load);
  float gripLat = std::max(1e-3f, w.sidewaysGrip * ground.grip * load);
  float a = longitudinal / gripLong, c = lateral / gripLat;
  // Both directions share one grip budget. Demands of 3 and 4 times the grip combine to 5, so both
  // forces are divided by 5 and keep their direction.
  float demand = std::sqrt(a * a + c * c);
  if (demand > 1) {
    longitudinal /= demand;
    lateral /= demand;
  }
  w.hit_.forwardSlip = std::clamp(a, -10.0f, 10.0f);
  w.hit_.sidewaysSlip = vLat / std::max(std::fabs(vLong), 0.5f);
  // On the ground the spin follows the body's speed, not the motor: 10 m/s on a radius of 0.5 is
  // about 191 rpm.
  w.rpm_ = vLong / radius * 60 / (2 * kPi);

  Vec3 at = point + up * w.forceAppPointDistance;
  btVector3 atRel = bt(at) - com;
  // The ground pushes back along its own normal: along the body's tilted up
  // axis a truck sitting nose-down on its springs would creep forward.
  body.applyForce(bt(w.hit_.normal * load), bt(point) - com);
  body.applyForce(bt(f * longitudinal + side * lateral), atRel);
}

// --- Registration ------------------------------------------------------------------

void PhysicsSystem::setSurfaceResolver(SurfaceResolver resolver) {
  impl_->surfaceResolver = std::move(resolver);
  // The far-off position makes the distance test in surfaceUnder succeed even when the collider is
  // unchanged.
  for (auto& w : impl_->wheels) w->surfaceAt = {1e30f, 0, 0};  // ask again at the next step
}

// The system owns the record and the wheel keeps a plain pointer to it, which also marks it as
// registered, so adding twice does nothing.
void PhysicsSystem::add(WheelCollider& w) {
  if (w.record_) return;
  auto r = std::make_unique<WheelRecord>();
  r->wheel = &w;
  w.record_ = r.get();
  impl_->wheels.push_back(std::move(r));
}

void PhysicsSystem::remove(WheelCollider& w) {
  WheelRecord* r = w.record_;
  if (!r) return;
  // Cleared before the record is destroyed, so the wheel keeps no dangling pointer and can be
  // added again.
  w.record_ = nullptr;
  std::erase_if(impl_->wheels, [&](auto& p) { return p.get() == r; });
}

// Without ground contact the caller's hit is left untouched.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  if (!record_) {
    position = transform().position();
    rotation = transform().rotation();
    return;
  }
  position = center_;
  // Read from the right: the wheel spins about its axle first, is then steered, and last takes the
  // mount's rotation.
  rotation = transform().rotation() * Quat::angleAxis(steerAngle, Vec3::up()) *
             Quat::angleAxis(spinDegrees_, Vec3::right());
}

Rigidbody* WheelCollider::attachedRigidbody() const { return getInParent<Rigidbody>(); }

void WheelCollider::onEnable() { PhysicsSystem::of(engine()).add(*this); }
void WheelCollider::onDisable() {
  if (auto* s = engine().system<PhysicsSystem>()) s->remove(*this);
}

}  // namespace ov
