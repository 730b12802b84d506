#pragma once
// Scene objects, transforms, components and the weak references between them.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/sequence.h"

namespace ov {

class Engine;
class SceneObject;
class Component;
class Collider;
struct Collision;

// Thrown when code follows a reference to nothing or to something destroyed.
// Like every error in a callback it ends that callback only.
struct MissingReference : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Base of everything a Ref can point at: knows whether it is still alive.
class Lifetime {
 public:
  Lifetime() : alive_(std::make_shared<bool>(true)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() { *alive_ = false; }
  bool alive() const { return *alive_; }
  std::weak_ptr<bool> token() const { return alive_; }

 protected:
  void markDead() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

// A weak reference to a scene object or component. It reads as empty once the
// target is destroyed; following an empty one throws MissingReference.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  Ref(T& target) { reset(&target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    reset(other.get());
  }

  void reset(T* target = nullptr) {
    ptr_ = target;
    token_ = target ? static_cast<const Lifetime*>(target)->token() : std::weak_ptr<bool>();
  }
  T* get() const {
    if (!ptr_) return nullptr;
    auto t = token_.lock();
    return (t && *t) ? ptr_ : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  T& deref() const {
    T* p = get();
    if (!p) throw MissingReference(ptr_ ? "reference to a destroyed object" : "reference to nothing");
    return *p;
  }
  T* ptr_ = nullptr;
  std::weak_ptr<bool> token_;
};

class Transform {
 public:
  Transform(SceneObject& owner, uint64_t& clock) : owner_(owner), clock_(&clock) {}
  SceneObject& object() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  // Setting a value it already has changes nothing (not even the stamp).
  void setLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    touch();
  }
  void setLocalRotation(Quat r) { assignRotation(r.normalized()); }
  void setLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    touch();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat r);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  // Column-major 4x4 local-to-world matrix.
  void worldMatrix(float out[16]) const;

  Transform* parent() const { return parent_; }
  // keepWorldPose: the object stays where it is in the world; otherwise its
  // local values are kept and it moves with the new parent.
  void setParent(Transform* parent, bool keepWorldPose = true);
  size_t childCount() const { return children_.size(); }
  Transform* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names joined by '/'.
  Transform* find(const std::string& path) const;
  size_t siblingIndex() const;
  void setSiblingIndex(size_t index);
  void setAsLastSibling();
  void setAsFirstSibling() { setSiblingIndex(0); }
  bool isChildOf(const Transform* ancestor) const;
  Transform* root();
  std::string path() const;  // names from the root, joined by '/'

  // The engine's change count when this transform's local values or parent
  // last changed, and the latest of those along its parent chain: a world
  // pose cached at a stamp is still right while worldStamp() is no later.
  uint64_t stamp() const { return stamp_; }
  uint64_t worldStamp() const {
    uint64_t s = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) s = s > t->stamp_ ? s : t->stamp_;
    return s;
  }

 private:
  friend class SceneObject;
  friend class Engine;
  void detach();
  void touch() { stamp_ = ++*clock_; }
  void assignRotation(Quat r) {
    if (r == localRotation_) return;
    localRotation_ = r;
    touch();
  }
  SceneObject& owner_;
  uint64_t* clock_;  // the engine's change count
  uint64_t stamp_ = 0;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

// Which lifecycle calls a component type has; found once per type so the
// engine only walks the components that want a call.
enum CallbackMask : uint32_t {
  kWantsFrame = 1u << 0,
  kWantsPhysicsStep = 1u << 1,
  kWantsAfterFrame = 1u << 2,
  kWantsFirstFrame = 1u << 3,
  kWantsContacts = 1u << 4,  // any trigger or collision call
};

class Component : public Lifetime {
 public:
  Component() = default;
  ~Component() override = default;

  // --- Lifecycle (override what you need; keep overrides public) ---------
  virtual void onCreate() {}       // once, when first active in the scene
  virtual void onEnable() {}       // each time it becomes enabled and active
  virtual void onDisable() {}      // each time it stops being enabled and active
  virtual void onFirstFrame() {}   // once, before its first frame call
  virtual void onFrame() {}        // every frame
  virtual void onPhysicsStep() {}  // every fixed physics step
  virtual void onAfterFrame() {}   // every frame, after every frame call
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onDestroy() {}

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& name() const;
  std::string typeName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // --- Timed sequences ------------------------------------------------------
  // Starts a sequence under a name: it runs at once up to its first wait.
  // Several copies of one name may run; stopSequence(name) stops them all.
  void startSequence(const std::string& name, Sequence sequence);
  void stopSequence(const std::string& name);
  void stopAllSequences();
  bool isSequenceRunning(const std::string& name) const;

  // --- Named operations and delayed calls -------------------------------
  void defineOperation(const std::string& name, std::function<void()> op);
  bool hasOperation(const std::string& name) const { return operations_.count(name) > 0; }
  // Runs the named operation now; an unknown name is a logged error.
  void callOperation(const std::string& name);
  // Runs the named operation after a delay of scaled time.
  void callLater(const std::string& name, double delaySeconds);
  void cancelCall(const std::string& name);
  void cancelAllCalls();
  bool isCallPending(const std::string& name) const;

  // --- Lookups forwarded to the object ----------------------------------
  template <class T> T* get() const;
  template <class T> T* getInParent() const;
  template <class T> T* getInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> getAllInChildren(bool includeInactive = false) const;

  uint32_t callbackMask() const { return mask_; }

 private:
  friend class SceneObject;
  friend class Engine;
  SceneObject* object_ = nullptr;
  uint32_t mask_ = 0;
  uint64_t registries_ = 0;  // the engine's type registries that list it (one bit each)
  uint64_t order_ = 0;
  bool enabled_ = true;
  bool created_ = false;     // onCreate has run
  bool started_ = false;     // queued for its first-frame call
  bool firstFrameDone_ = false;
  bool liveEnabled_ = false; // onEnable has run without a matching onDisable
  bool destroying_ = false;
  std::unordered_map<std::string, std::function<void()>> operations_;
};


#define OV_DETECT_OVERRIDE(T, fn)                                                 \
  (!requires { requires std::is_same_v<decltype(&T::fn), decltype(&Component::fn)>; })

template <class T>
constexpr uint32_t callbackMaskOf() {
  uint32_t m = 0;
  if constexpr (OV_DETECT_OVERRIDE(T, onFrame)) m |= kWantsFrame;
  if constexpr (OV_DETECT_OVERRIDE(T, onPhysicsStep)) m |= kWantsPhysicsStep;
  if constexpr (OV_DETECT_OVERRIDE(T, onAfterFrame)) m |= kWantsAfterFrame;
  if constexpr (OV_DETECT_OVERRIDE(T, onFirstFrame)) m |= kWantsFirstFrame;
  if constexpr (OV_DETECT_OVERRIDE(T, onTriggerEnter) || OV_DETECT_OVERRIDE(T, onTriggerStay) ||
                OV_DETECT_OVERRIDE(T, onTriggerExit) || OV_DETECT_OVERRIDE(T, onCollisionEnter))
    m |= kWantsContacts;
  return m;
}

class SceneObject : public Lifetime {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  Engine& engine() const { return engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Survives scene loads (only meaningful on a root object; a child moves to
  // the root first).
  void keepAcrossScenes();
  bool keptAcrossScenes() const { return keep_; }
  bool destroyed() const { return destroyed_; }

  // Adds a component. `init` sets its construction values before onCreate.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), callbackMaskOf<T>(), nullptr);
    return ref;
  }
  template <class T>
  T& addWith(const std::function<void(T&)>& init) {
    auto c = std::make_unique<T>();
    T& ref = *c;
    attach(std::move(c), callbackMaskOf<T>(), [&] { init(ref); });
    return ref;
  }

  template <class T> T* get() const {
    for (auto& c : components_)
      if (c->alive())
        if (auto t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->alive())
        if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object, then its parents, nearest first.
  template <class T> T* getInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto c = t->object().template get<T>()) return c;
    return nullptr;
  }
  // This object, then its descendants depth-first.
  template <class T> T* getInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto c = get<T>()) return c;
    for (auto* child : transform_.children())
      if (auto c = child->object().template getInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T> std::vector<T*> getAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // A descendant by name or path ("Option (1)", "JobDetails/JobText"),
  // whether or not it is active.
  SceneObject* findChild(const std::string& path) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* c : getAll<T>()) out.push_back(c);
    for (auto* child : transform_.children()) child->object().template collectInChildren<T>(out, includeInactive);
  }
  void attach(std::unique_ptr<Component> c, uint32_t mask, const std::function<void()>& init);
  void refreshActiveInHierarchy();

  Engine& engine_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool keep_ = false;
  bool destroyed_ = false;
  bool awake_ = true;  // false while its batch is still being built
  uint64_t order_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::get() const { return object_->get<T>(); }
template <class T> T* Component::getInParent() const { return object_->getInParent<T>(); }
template <class T> T* Component::getInChildren(bool inc) const { return object_->getInChildren<T>(inc); }
template <class T> std::vector<T*> Component::getAllInChildren(bool inc) const {
  return object_->getAllInChildren<T>(inc);
}

}  // namespace ov
