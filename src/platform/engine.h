#pragma once
// The engine core: the object tree, the frame loop with its lifecycle calls,
// timed sequences and delayed calls, scenes and resources, time, application
// services, the preference store and the log.
//
// One frame (advance):
//   input -> first-frame calls -> fixed physics steps (step calls, the
//   physics systems, contacts) -> frame calls -> sequences and delayed calls
//   -> after-frame calls -> systems' after-frame work (tweens) -> drawing ->
//   end of frame (end-of-frame waits, deferred destroys, scene switch,
//   preference flush).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/sequence.h"

namespace ov {

struct Time {
  double time = 0;            // scaled seconds since start
  double unscaledTime = 0;    // real seconds since start (frames x frame time when headless)
  float deltaTime = 0;        // scaled length of this frame (the fixed step inside a physics step)
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;  // 50 Hz physics
  long frameCount = 0;
  bool inPhysicsStep = false;
};

enum class ShadowMode { Disable, HardOnly, All };
enum class ShadowResolution { Low, Medium, High, VeryHigh };

// What a quality level changes besides shadows and multisampling; the
// renderer reads it for the current level every frame.
struct QualityDetail {
  float drawDistanceScale;  // times each mesh renderer's cullDistance
  float lodBias;            // above 1 keeps finer levels of detail further away
  float shadowDistance;     // metres of sun shadow ahead of the camera
  float particleDensity;    // share of the particles drawn (rain, snow, smoke)
};

// The engine's quality: the level the home's graphics profile chose (the
// shadow mode each level brings is in data/home.json), and the shadows and
// multisampling the single options set.
struct QualitySettings {
  static constexpr int kLevels = 6;  // 0 fastest .. 5 finest
  int presetIndex = 0;
  // Until the home applies a profile: cheap shadows a low-end machine still draws.
  ShadowMode shadows = ShadowMode::HardOnly;
  ShadowResolution shadowResolution = ShadowResolution::Low;
  int antiAliasing = 0;  // multisample count: 0, 2, 4 or 8

  // The draw distance, detail and particle share of the current level.
  QualityDetail detail() const {
    static constexpr QualityDetail kDetail[kLevels] = {
        {0.6f, 0.7f, 45, 0.6f}, {0.8f, 0.85f, 55, 0.7f}, {1.0f, 1.0f, 70, 0.85f},
        {1.2f, 1.25f, 90, 1.0f}, {1.4f, 1.5f, 110, 1.0f}, {1.7f, 2.0f, 140, 1.0f}};
    return kDetail[presetIndex < 0 ? 0 : presetIndex >= kLevels ? kLevels - 1 : presetIndex];
  }
};

constexpr int kSleepNever = -1;

struct Application {
  bool quitRequested = false;
  int sleepTimeout = 0;  // kSleepNever, or seconds
  int garbageCollections = 0;
  QualitySettings quality;
  bool drawing = false;  // a renderer draws this engine's world (never headless)
};

// A part of the platform that takes part in every frame (physics, tweens,
// interface input, audio). Systems are owned by the engine.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void beginFrame() {}
  virtual void physicsStep(float /*dt*/) {}
  virtual void afterFrame() {}
  virtual void render() {}
  virtual void endFrame() {}
  virtual void sceneUnloaded() {}
};

// A placeable resource: a builder that makes one copy of an object tree.
struct Resource {
  std::string path;
  std::function<SceneObject&(Engine&)> build;
};

// The components of one type listed by an engine registry, as that type.
// A view: it follows the registry, so copy it before enabling or disabling
// components of the type while walking it.
template <class T>
class ComponentList {
 public:
  explicit ComponentList(const std::vector<Component*>& items) : items_(&items) {}
  struct iterator {
    std::vector<Component*>::const_iterator at;
    T* operator*() const { return static_cast<T*>(*at); }
    iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator==(const iterator& o) const { return at == o.at; }
  };
  iterator begin() const { return {items_->begin()}; }
  iterator end() const { return {items_->end()}; }
  size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }
  T* operator[](size_t i) const { return static_cast<T*>((*items_)[i]); }
  T* first() const { return empty() ? nullptr : (*this)[0]; }

 private:
  const std::vector<Component*>* items_;
};

constexpr size_t kRegistrySlots = 64;  // component types that can be asked for by type

namespace detail {
size_t nextRegistrySlot();
// One slot per component type asked for, shared by every engine.
template <class T>
size_t registrySlot() {
  static const size_t slot = nextRegistrySlot();
  return slot;
}
template <class T>
bool isOfType(Component& c) {
  return dynamic_cast<T*>(&c) != nullptr;
}
}  // namespace detail

struct EngineOptions {
  std::string dataDir;      // empty: no files are written (pure in-memory store)
  uint32_t seed = RunRandom::kDefaultSeed;  // of the run's random draws (random())
  float fixedFrameTime = 1.0f / 60.0f;
  int maxPhysicsStepsPerFrame = 8;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The most recently constructed engine that still exists. Static accessors
  // of the game's singletons use it.
  static Engine& current();
  static bool hasCurrent();

  // --- Frame loop -----------------------------------------------------------
  void advance(float unscaledDeltaTime);
  void advanceFrames(int frames, float frameTime);
  void advanceSeconds(double seconds, float frameTime);  // unscaled seconds

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  float timeScale() const { return time_.timeScale; }
  void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }

  Application& app() { return app_; }
  void quit() { app_.quitRequested = true; }
  void requestGarbageCollection() { ++app_.garbageCollections; }

  Log& log() { return log_; }
  // Where every random draw of the run comes from (seeded by the options).
  RunRandom& random() { return random_; }
  PrefStore& prefs() { return *prefs_; }
  Input& input() { return input_; }
  const std::string& dataDir() const { return options_.dataDir; }
  const EngineOptions& options() const { return options_; }

  // --- Objects ------------------------------------------------------------
  SceneObject& createObject(const std::string& name, Transform* parent = nullptr);
  // Destroys at the end of the frame (its lifecycle calls run then).
  void destroy(SceneObject& object);
  void destroy(Component& component);
  // Destroys now: disable and destroy calls run before this returns.
  void destroyNow(SceneObject& object);
  void destroyNow(Component& component);

  // Roots of the scene in creation order (objects kept across scenes too).
  std::vector<SceneObject*> roots() const;
  // First object by name or path among active objects ("Canvas/Panel").
  SceneObject* find(const std::string& path) const;
  // The same, active or not.
  SceneObject* findIncludingInactive(const std::string& path) const;
  SceneObject* findWithTag(const std::string& tag) const;
  std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;

  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (auto* root : roots())
      if (auto c = root->getInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto* root : roots())
      for (auto* c : root->getAllInChildren<T>(includeInactive)) out.push_back(c);
    return out;
  }

  // --- Registries -----------------------------------------------------------
  // The enabled components of a type on active objects, in creation order.
  // The engine keeps the list as components are enabled, disabled and
  // destroyed (the first call for a type fills it once), so per-frame and
  // per-step code finds what it needs without walking the tree.
  template <class T>
  ComponentList<T> enabledOfType() const {
    return ComponentList<T>(registry(detail::registrySlot<T>(), &detail::isOfType<T>));
  }
  template <class T>
  T* firstEnabledOfType() const {
    return enabledOfType<T>().first();
  }

  // Grows with every change that can alter the picture: a transform given a
  // new value or parent, a child reordered, an object shown or hidden, a
  // component enabled or disabled.
  uint64_t changeStamp() const { return changeStamp_; }

  // --- Scenes -------------------------------------------------------------
  void registerScene(const std::string& name, std::function<void(Engine&)> build);
  bool hasScene(const std::string& name) const { return scenes_.count(name) > 0; }
  // Loads at the end of this frame. A name that is not registered is logged
  // as a load failure and the current scene runs on.
  void loadScene(const std::string& name);
  // Loads at once (start-up and tests).
  void loadSceneNow(const std::string& name);
  const std::string& activeScene() const { return activeScene_; }
  const std::vector<std::string>& sceneNames() const { return sceneOrder_; }

  // --- Resources ----------------------------------------------------------
  void registerResource(const std::string& path, std::function<SceneObject&(Engine&)> build);
  // Null when nothing is registered under the path.
  const Resource* loadResource(const std::string& path) const;
  SceneObject& instantiate(const Resource& resource, Transform* parent = nullptr);
  SceneObject& instantiate(const Resource& resource, Vec3 position, Quat rotation, Transform* parent = nullptr);

  // Builds objects as one batch: their creation calls run when the outermost
  // batch ends, after all construction values are set (as when a scene loads).
  void beginBatch();
  void endBatch();
  template <class F> void batch(F&& build) {
    beginBatch();
    try {
      build();
    } catch (...) {
      endBatch();
      throw;
    }
    endBatch();
  }

  // --- Systems ------------------------------------------------------------
  template <class S, class... Args>
  S& addSystem(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *s;
    systems_.push_back(std::move(s));
    systemIndex_[std::type_index(typeid(S))] = &ref;
    return ref;
  }
  template <class S>
  S* system() const {
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // Runs a callback with error containment: an exception is logged with the
  // component and the callback's name and goes no further.
  void guard(Component* c, const char* what, const std::function<void()>& fn);
  void reportError(Component* c, const std::string& what, const std::string& message);

  // Called for every contained error (the crash reporter listens here).
  void addErrorListener(std::function<void(const std::string&)> listener) {
    errorListeners_.push_back(std::move(listener));
  }

  size_t runningSequenceCount() const;

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  struct RunningSequence {
    Ref<Component> owner;
    Component* ownerRaw;
    std::string name;
    Sequence::Handle handle;
    bool stopRequested = false;
    bool running = false;
  };
  struct DelayedCall {
    Ref<Component> owner;
    std::string name;
    double due;
    long frame;  // the frame it was asked in: it fires in a later one
    bool cancelled = false;
  };

  struct Registry {
    bool (*matches)(Component&) = nullptr;  // null: not asked for yet
    std::vector<Component*> items;          // by creation order
  };
  const std::vector<Component*>& registry(size_t slot, bool (*matches)(Component&)) const;
  void listEnabled(Component& c);
  void unlistDisabled(Component& c);

  // Lifecycle plumbing.
  void componentAttached(Component& c, const std::function<void()>& init);
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  void objectActivationChanged(SceneObject& root, bool nowActive);
  void destroyTree(SceneObject& object);
  void destroyComponentNow(Component& c);
  void runFirstFrameCalls();
  void runList(uint32_t want, void (Component::*fn)(), const char* what);
  void resumeSequences(bool endOfFrame);
  void runDelayedCalls();
  bool waitIsOver(Sequence::promise_type& p, bool endOfFrame) const;
  void resumeLeaf(RunningSequence& s);
  void finishSequence(RunningSequence& s);
  void stopSequencesOf(Component* c, const std::string* name);
  void collectGarbage();
  void performSceneLoad(const std::string& name);
  void physicsStep();

  EngineOptions options_;
  Time time_;
  Application app_;
  Log log_;
  RunRandom random_;
  std::unique_ptr<PrefStore> prefs_;
  Input input_;

  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
  std::vector<Component*> components_;                 // creation order; nulls are compacted
  // The components that want each per-frame call (frame, physics step, after
  // frame), in creation order: a frame walks only those.
  std::array<std::vector<Component*>, 3> wanting_;
  std::vector<Component*> pendingFirstFrame_;
  std::vector<SceneObject*> batchObjects_;
  int batchDepth_ = 0;
  std::vector<std::unique_ptr<RunningSequence>> sequences_;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<Ref<SceneObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  bool garbage_ = false;
  bool inTeardown_ = false;
  int inFrameDepth_ = 0;  // memory of destroyed objects is kept while > 0
  uint64_t nextOrder_ = 1;
  double physicsAccumulator_ = 0;

  std::map<std::string, std::function<void(Engine&)>> scenes_;
  std::vector<std::string> sceneOrder_;
  std::string activeScene_;
  std::optional<std::string> pendingScene_;
  std::map<std::string, Resource> resources_;

  mutable std::array<Registry, kRegistrySlots> registries_;  // by slot: lists stay put as types are added
  uint64_t changeStamp_ = 0;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
  std::vector<std::function<void(const std::string&)>> errorListeners_;
  Engine* previousCurrent_ = nullptr;
};

// The singleton pattern of the long-lived services: the first instance wins
// and survives scene loads; a later one destroys its own object at once.
//
//   class AudioController : public Singleton<AudioController> {
//     void onCreate() override { if (!claimInstance()) return; ... }
//   };
template <class T>
class Singleton : public Component {
 public:
  static T* instance() { return instance_.get(); }
  // The live instance, created on a new object named `className` if none.
  static T& Instance(const std::string& className) {
    if (T* live = instance_.get()) return *live;
    SceneObject& obj = Engine::current().createObject(className);
    obj.add<T>();
    if (T* live = instance_.get()) return *live;
    throw MissingReference(className + " could not become the live instance");
  }
 protected:
  // Returns false (and destroys this object at once) when an instance lives.
  bool claimInstance() {
    if (T* live = instance_.get(); live && live != static_cast<T*>(this)) {
      engine().destroyNow(object());
      return false;
    }
    instance_.reset(static_cast<T*>(this));
    object().keepAcrossScenes();
    return true;
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace ov
