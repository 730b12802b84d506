// The 3D colliders: the shape each one describes, the Bullet shape built
// from it, and keeping that shape (in its body's compound, or standalone
// for a static collider or a trigger) in step with the component.
#include "platform/physics_internal.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace ov {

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
  // Packs radius, height and axis index into the size vector; makeShape must unpack them in this
  // order.
  d.size = {radius, height, float(direction)};
  return d;
}

Collider::ShapeDesc MeshCollider::shape() const {
  ShapeDesc d;
  d.kind = mesh ? ShapeDesc::Kind::Mesh : ShapeDesc::Kind::None;
  d.data = mesh.get();
  d.convex = convex;
  return d;
}

Collider::ShapeDesc HeightFieldCollider::shape() const {
  ShapeDesc d;
  // Two columns and two rows are the least that keep makeShape from dividing by zero when it works
  // out the spacing. The height count must match because Bullet reads columns times rows values
  // through a bare pointer.
  bool usable = grid && grid->columns >= 2 && grid->rows >= 2 &&
                grid->heights.size() == size_t(grid->columns) * size_t(grid->rows);
  d.kind = usable ? ShapeDesc::Kind::HeightField : ShapeDesc::Kind::None;
  d.data = grid.get();
  d.size = size;
  return d;
}

// --- Building and syncing ----------------------------------------------------------

void PhysicsSystem::Impl::unbuild(ColliderRecord& r) {
  // The world keeps a plain pointer to the object, so it must be removed there before it is freed.
  if (r.object) {
    world.removeCollisionObject(r.object.get());
    r.object.reset();
  }
  if (r.owner) {
    auto& kids = r.owner->children;
    // A trigger can have an owner without being among its children; the search spares that body a
    // needless rebuild.
    if (std::find(kids.begin(), kids.end(), &r) != kids.end()) {
      kids.erase(std::remove(kids.begin(), kids.end(), &r), kids.end());
      rebuildCompound(*r.owner);
    }
  }
  r.owner = nullptr;
  // Freed only after the compound was rebuilt without it, and before meshArray, which a triangle
  // mesh shape still points to.
  r.shape.reset();
  r.meshArray.reset();
  r.built = false;
}

bool PhysicsSystem::Impl::makeShape(ColliderRecord& r) {
  using Kind = Collider::ShapeDesc::Kind;
  const auto& d = r.desc;
  Vec3 s = absVec(r.scale);
  // The centre takes the signed scale, so mirroring moves it to the other side, while the box,
  // sphere and capsule dimensions use absolute values.
  r.shapeOffset = btTransform(btQuaternion::getIdentity(), bt(r.center.scaled(r.scale)));
  switch (d.kind) {
    case Kind::None:
      return false;
    case Kind::Box:
      // Bullet takes half extents: a size of (2, 4, 6) at scale 1 becomes (1, 2, 3).
      r.shape = std::make_unique<btBoxShape>(bt(absVec(d.size.scaled(s)) * 0.5f));
      return true;
    case Kind::Sphere:
      // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
      // gives 1.5.
      r.shape = std::make_unique<btSphereShape>(std::fabs(d.radius) * maxComponent(s));
      return true;
    case Kind::Capsule: {
      int axis = std::clamp(int(d.size.z), 0, 2);
      float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
      float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      float radius = std::fabs(d.size.x) * across;
      // Bullet's capsule height excludes the caps. On the y axis, radius 0.5 and height 2 at scale
      // (1, 2, 3) give a radius of 1.5 and a middle of 4 - 3 = 1. A capsule shorter than its caps
      // is clamped to 0 and becomes a sphere.
      float middle = std::max(0.0f, std::fabs(d.size.y) * along - 2 * radius);
      if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(radius, middle);
      else if (axis == 1) r.shape = std::make_unique<btCapsuleShape>(radius, middle);
      else r.shape = std::make_unique<btCapsuleShapeZ>(radius, middle);
      return true;
    }
    case Kind::Mesh: {
      auto* mesh = static_cast<const CollisionMesh*>(d.data);
      if (mesh->vertices.empty()) return false;
      // Bullet's triangle mesh shape is meant for geometry that does not move dynamically, so a
      // dynamic body gets a hull even when `convex` is off. This reads r.owner, which must be set
      // before the call.
      bool hull = d.convex || isDynamic(r.owner);
      if (hull) {
        auto h = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which then runs once after the last point.
        for (Vec3 v : mesh->vertices) h->addPoint(bt(v.scaled(r.scale)), false);
        h->recalcLocalAabb();
        r.shape = std::move(h);
        return true;
      }
      if (mesh->indices.size() < 3) return false;
      // Bullet's vertex array only points at its data, so the scaled vertices and the indices are
      // kept in the record for as long as the shape exists.
      r.meshVertices.clear();
      for (Vec3 v : mesh->vertices) {
        Vec3 w = v.scaled(r.scale);
        r.meshVertices.insert(r.meshVertices.end(), {w.x, w.y, w.z});
      }
      // Drops an incomplete last triangle: 8 indices keep 6.
      r.meshIndices.assign(mesh->indices.begin(), mesh->indices.begin() + (mesh->indices.size() / 3) * 3);
      // One index out of range rejects the whole mesh, before the tree is built and reads vertices
      // through it.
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
      // A flat grid still gets a small height range, so its bounds are not empty.
      float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
      // The shape reads the heights in place, so the grid must outlive it. The 1 selects y as the
      // up axis.
      auto hf = std::make_unique<btHeightfieldTerrainShape>(grid->columns, grid->rows, grid->heights.data(), minH,
                                                            maxH, 1, false);
      // Spacing counts gaps, not points: 5 columns across 8 units lie 2 apart.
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

Rigidbody* PhysicsSystem::Impl::nearestBody(const Collider& c) const {
  // Starts at the collider's own object and climbs to the root; bodies without a record are passed
  // over.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (auto* rb : t->object().getAll<Rigidbody>())
      if (rb->record_) return rb;
  return nullptr;
}

// Rebuilds the collider's Bullet side if what it was built from changed.
void PhysicsSystem::Impl::syncCollider(ColliderRecord& r) {
  Collider& c = *r.collider;
  if (c.is2D()) {
    r.layer = c.object().layer();
    return;
  }
  Transform& t = c.transform();
  // The climb through the parents is repeated only when bindings are dirty, the parent differs or
  // nothing is built; otherwise the known owner stands.
  Rigidbody* rb = (bindingsDirty || t.parent() != r.parentSeen || !r.built) ? nearestBody(c)
                                                                              : (r.owner ? r.owner->rigidbody : nullptr);
  BodyRecord* owner = rb ? rb->record_ : nullptr;
  auto desc = c.shape();
  // Scale and pose are read again only when the transform or a parent changed.
  const uint64_t stamp = t.worldStamp();
  const bool moved = !r.built || stamp != r.stampSeen;
  r.stampSeen = stamp;
  Vec3 scale = moved ? t.lossyScale() : r.scale;
  // Any difference in these inputs discards the Bullet side and builds it anew; nothing is patched
  // in place.
  bool same = r.built && owner == r.owner && c.isTrigger == r.trigger && desc == r.desc && scale == r.scale &&
              c.center == r.center;
  if (!same) {
    unbuild(r);
    r.desc = desc;
    r.scale = scale;
    r.center = c.center;
    r.trigger = c.isTrigger;
    r.owner = owner;
    r.parentSeen = t.parent();
    // Set even if makeShape fails, so an unusable shape is not tried again until one of its inputs
    // changes.
    r.built = true;
    if (!makeShape(r)) return;
    r.layer = c.object().layer();
    // Only solid colliders with a body join its compound. Triggers, with or without a body, and
    // solids without one get their own collision object.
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

void PhysicsSystem::Impl::makeStandalone(ColliderRecord& r) {
  r.object = std::make_unique<btCollisionObject>();
  r.object->setCollisionShape(r.shape.get());
  // The tag lives in the record, so the user pointer stays valid while the object exists and leads
  // from it back to the collider.
  r.tag = ObjectTag{nullptr, &r};
  r.object->setUserPointer(&r.tag);
  int flags = r.object->getCollisionFlags();
  // Overlaps are still detected, but the solver pushes nothing apart.
  if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= r.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  r.object->setCollisionFlags(flags);
  // Moving sensors stay awake; static shapes sleep so their bounds are not refreshed every step.
  r.object->forceActivationState(r.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  Transform& t = r.collider->transform();
  r.lastPosition = t.position();
  r.lastRotation = t.rotation();
  r.object->setWorldTransform(poseOf(t) * r.shapeOffset);
  world.addCollisionObject(r.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsSystem::Impl::syncStandalone(ColliderRecord& r, bool moved) {
  Transform& t = r.collider->transform();
  int layer = r.collider->object().layer();
  // Tested before the early return for unmoved colliders, so a layer change on a resting object
  // takes effect.
  if (layer != r.layer) {
    r.layer = layer;
    refilter(r.object.get());
  }
  if (!moved) return;
  Vec3 p = t.position();
  Quat q = t.rotation();
  if (p == r.lastPosition && q == r.lastRotation) return;
  r.lastPosition = p;
  r.lastRotation = q;
  r.object->setWorldTransform(btTransform(bt(q), bt(p)) * r.shapeOffset);
  // A sleeping static object is skipped by the step's bounds refresh; without this call it would
  // still be found at its old place.
  world.updateSingleAabb(r.object.get());
}

// --- The component -----------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
  // Uses the body the collider was built for; without one, searches the parents.
  if (record_ && record_->owner) return record_->owner->rigidbody;
  return getInParent<Rigidbody>();
}

void Collider::onEnable() { PhysicsSystem::of(engine()).add(*this); }
void Collider::onDisable() {
  if (auto* s = engine().system<PhysicsSystem>()) s->remove(*this);
}

}  // namespace ov
