/*
 * Implements the transform tree, component switching and object activation. World poses are not
 * stored but computed by walking up the parents, while changes to a pose or parent advance a
 * shared change count that tells caches when they are stale. Activation flows the other way: an
 * object's state follows from its own flag and its parent's state, and a change is passed to the
 * engine and then down to the children. Reparenting joins the two, since it can alter both pose
 * and activation.
 */
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/engine.h"

namespace ov {

// --- Transform ---------------------------------------------------------------

Vec3 Transform::transformPoint(Vec3 local) const {
  // Scale, then rotation, then translation: with scale 2, no rotation and position (1, 0, 0), the
  // local point (3, 0, 0) becomes (7, 0, 0) in the parent's space.
  Vec3 p = localPosition_ + localRotation_ * local.scaled(localScale_);
  return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  Vec3 q = localRotation_.inverse() * (p - localPosition_);
  // An axis scaled to zero cannot be undone, so it gives 0 instead of infinity or NaN.
  auto safe = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.0f; };
  return {safe(q.x, localScale_.x), safe(q.y, localScale_.y), safe(q.z, localScale_.z)};
}

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

Quat Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

// A per-axis product that ignores rotation, so it cannot express the skew that a rotated child
// gets under an unevenly scaled parent.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale().scaled(localScale_) : localScale_; }

void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Transform::setRotation(Quat r) {
  assignRotation(parent_ ? (parent_->rotation().inverse() * r).normalized() : r.normalized());
}

void Transform::worldMatrix(float out[16]) const {
  Vec3 o = position();
  Quat r = rotation();
  Vec3 s = lossyScale();
  Vec3 cx = r * Vec3{s.x, 0, 0}, cy = r * Vec3{0, s.y, 0}, cz = r * Vec3{0, 0, s.z};
  // The scaled axes fill the first three columns and the position the fourth.
  const float m[16] = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, o.x, o.y, o.z, 1};
  std::copy(m, m + 16, out);
}

// A transform counts as a child of itself, which lets setParent() also refuse parenting to itself.
bool Transform::isChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

std::string Transform::path() const {
  return parent_ ? parent_->path() + "/" + owner_.name() : owner_.name();
}

// Only unlinks. The stamp and activation are left to setParent(), which updates them once the new
// parent is in place.
void Transform::detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // A cycle would make every walk up the parents endless.
  if (parent && parent->isChildOf(this))
    throw std::invalid_argument("cannot parent '" + owner_.name() + "' under its own descendant");
  // Has to be read before detach(), while the old parent still contributes to the pose.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    // These setters convert through parent_, so the new parent must already be set.
    setPosition(worldPos);
    setRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // A world scale of 6 under a parent scale of 2 becomes 3 locally. With a parent scale of zero
    // the world value is kept as it is.
    auto safe = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : v; };
    localScale_ = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)};
  }
  // Needed even when the local values stayed the same, because the new parent alone changes the
  // world pose.
  touch();
  owner_.refreshActiveInHierarchy();
}

Transform* Transform::find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_.destroyed() || c->owner_.name() != head) continue;
    if (slash == std::string::npos) return c;
    // When a path fails below one child, the search goes on to later siblings of the same name.
    if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

size_t Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index is clamped after the removal: with three children, index 3 meets a list of two and
  // the transform goes to the end. setAsLastSibling() relies on this.
  s.insert(s.begin() + static_cast<long>(std::min(index, s.size())), this);
  ++*clock_;  // the drawing order changed, not the pose
}

void Transform::setAsLastSibling() { setSiblingIndex(parent_ ? parent_->children_.size() : 0); }

// --- Component -----------------------------------------------------------------

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::name() const { return object_->name(); }

std::string Component::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // Falls back to the raw name if demangling fails. The demangled buffer comes from malloc, so it
  // is copied before being freed.
  std::string out = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // Drops the namespace: "ov::ConfigurableJoint" becomes "ConfigurableJoint".
  if (auto colon = out.rfind("::"); colon != std::string::npos) out = out.substr(colon + 2);
  return out;
}

bool Component::isActiveAndEnabled() const {
  return alive() && enabled_ && object_->activeInHierarchy() && !object_->destroyed();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled || destroying_) return;
  enabled_ = enabled;
  // Before creation or under an inactive object only the flag changes; no activation call is made.
  if (!created_ || !object_->activeInHierarchy()) return;
  if (enabled)
    engine().activateComponent(*this);
  else
    engine().deactivateComponent(*this);
}

void Component::defineOperation(const std::string& name, std::function<void()> op) {
  operations_[name] = std::move(op);
}

void Component::callOperation(const std::string& name) {
  auto it = operations_.find(name);
  if (it == operations_.end()) throw std::runtime_error(typeName() + " has no operation '" + name + "'");
  auto op = it->second;  // the operation may redefine itself
  op();
}

// --- SceneObject -------------------------------------------------------------

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), transform_(*this, engine.changeStamp_), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
}

void SceneObject::refreshActiveInHierarchy() {
  bool now = activeSelf_ && !destroyed_ && (!transform_.parent() || transform_.parent()->object().activeInHierarchy());
  // Descendants depend on this result, so an unchanged one ends the recursion.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  engine_.objectActivationChanged(*this, now);
  // Walked by index with the size read anew each time, since callbacks may alter the child list
  // and would invalidate iterators.
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->object().refreshActiveInHierarchy();
}

void SceneObject::keepAcrossScenes() {
  if (transform_.parent()) transform_.setParent(nullptr, true);
  keep_ = true;
}

SceneObject* SceneObject::findChild(const std::string& path) const {
  Transform* t = transform_.find(path);
  return t ? &t->object() : nullptr;
}

void SceneObject::attach(std::unique_ptr<Component> c, uint32_t mask, const std::function<void()>& init) {
  if (destroyed_) throw MissingReference("cannot add a component to destroyed object '" + name_ + "'");
  // Taken before the move below empties c.
  Component& ref = *c;
  ref.object_ = this;
  ref.mask_ = mask;
  // Owner, mask and list entry are in place before the engine is told, so code run from there can
  // already find the component through its object.
  components_.push_back(std::move(c));
  engine_.componentAttached(ref, init);
}

}  // namespace ov
