/*
 * Runs the object tree and its components through creation, enabling, frames and destruction, and
 * drives coroutine sequences, delayed calls, physics steps and scene changes from one frame
 * function. A component becomes live in activateComponent, waits in a queue for its first-frame
 * call, and only then receives per-frame calls. Callbacks may create, disable or destroy almost
 * anything, so loops go by index over a fixed count or over Refs, and state is tested again after
 * each call. Destroying only marks things dead; collectGarbage frees them once no frame or
 * sequence is running.
 */
#include "platform/engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/files.h"

namespace ov {

namespace {
Engine* gCurrent = nullptr;
// Slack for comparing sums of frame times. Without it, rounding could push a step or wait that is
// due now into the next frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

double scaledClock(Engine& e) { return e.time().time; }
double realClock(Engine& e) { return e.time().unscaledTime; }
long frameNumber(Engine& e) { return e.time().frameCount; }

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
  log_.setClock([this] { return LogClockReading{time_.unscaledTime, time_.frameCount}; });
  std::string prefsPath;
  if (!options_.dataDir.empty()) {
    files::ensureDirectory(options_.dataDir);
    prefsPath = options_.dataDir + "/prefs.json";
  }
  prefs_ = std::make_unique<PrefStore>(prefsPath, &log_);
  previousCurrent_ = gCurrent;
  gCurrent = this;
}

// Sequences go first, while the objects their coroutine frames may refer to still exist. Objects
// go before the systems, so disable and destroy callbacks can still use those, and the preferences
// are flushed last to include what the callbacks stored.
Engine::~Engine() {
  inTeardown_ = true;
  for (auto& s : sequences_) {
    if (s->handle) s->handle.destroy();
    s->handle = {};
  }
  sequences_.clear();
  for (auto* root : roots()) destroyTree(*root);
  collectGarbage();
  systems_.clear();
  prefs_->flush();
  if (gCurrent == this) gCurrent = previousCurrent_;
}

Engine& Engine::current() {
  if (!gCurrent) throw MissingReference("no engine is running");
  return *gCurrent;
}

bool Engine::hasCurrent() { return gCurrent != nullptr; }

// --- Errors ------------------------------------------------------------------

void Engine::reportError(Component* c, const std::string& what, const std::string& message) {
  // A line reads like "Door on 'Gate': when created: message"; with no component it starts with
  // "engine".
  std::string where = c ? c->typeName() + " on '" + c->object().name() + "'" : std::string("engine");
  std::string line = where + ": " + what + ": " + message;
  log_.error(line);
  for (auto& listener : errorListeners_) listener(line);
}

// Nothing thrown by fn leaves here, so one failing callback does not stop the loop that called it.
void Engine::guard(Component* c, const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    reportError(c, what, e.what());
  } catch (...) {
    reportError(c, what, "unknown error");
  }
}

// --- Objects -------------------------------------------------------------------

SceneObject& Engine::createObject(const std::string& name, Transform* parent) {
  auto obj = std::make_unique<SceneObject>(*this, name);
  SceneObject& ref = *obj;
  ref.order_ = nextOrder_++;
  objects_.push_back(std::move(obj));
  // Inside a batch the object stays asleep, so components attached to it are not activated until
  // endBatch wakes it.
  if (batchDepth_ > 0) {
    ref.awake_ = false;
    batchObjects_.push_back(&ref);
  }
  if (parent) ref.transform().setParent(parent, false);
  return ref;
}

std::vector<SceneObject*> Engine::roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->transform_.parent()) out.push_back(o.get());
  return out;
}

static SceneObject* findIn(const std::vector<SceneObject*>& roots, const std::string& path, bool includeInactive) {
  auto visible = [&](const SceneObject& o) { return includeInactive || o.activeInHierarchy(); };
  // For "Canvas/Panel/Title" the head "Canvas" must be the name of a root and "Panel/Title" is
  // looked up below it. If several roots share the name, each is tried in turn.
  if (path.find('/') != std::string::npos) {
    std::string head = path.substr(0, path.find('/'));
    std::string rest = path.substr(path.find('/') + 1);
    for (auto* r : roots)
      if (r->name() == head && visible(*r))
        if (auto* found = r->findChild(rest); found && visible(*found)) return found;
    return nullptr;
  }
  // Depth first, parents before children. Roots and children are pushed in reverse so that the
  // first one is popped first.
  std::vector<SceneObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping an object here also skips everything below it, as its children are never pushed.
    if (!visible(*o) || o->destroyed()) continue;
    if (o->name() == path) return o;
    auto& kids = o->transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
  }
  return nullptr;
}

SceneObject* Engine::find(const std::string& path) const { return findIn(roots(), path, false); }
SceneObject* Engine::findIncludingInactive(const std::string& path) const { return findIn(roots(), path, true); }

// Goes by creation order, not by place in the tree.
SceneObject* Engine::findWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// --- Registries ----------------------------------------------------------------

namespace detail {
size_t nextRegistrySlot() {
  static size_t next = 0;
  // A slot is also a bit number in a component's 64-bit registries_ mask, so there can be no more
  // slots than bits.
  if (next == kRegistrySlots) throw std::logic_error("more component types asked for by type than there are slots");
  return next++;
}
}  // namespace detail

const std::vector<Component*>& Engine::registry(size_t slot, bool (*matches)(Component&)) const {
  Registry& r = registries_[slot];
  // The first request for a type fills its list; from then on listEnabled and unlistDisabled keep
  // it current. Walking components_ leaves the list sorted by order_, which their binary searches
  // depend on.
  if (!r.matches) {
    r.matches = matches;
    for (Component* c : components_)  // creation order
      if (c->liveEnabled_ && c->alive() && matches(*c)) {
        r.items.push_back(c);
        c->registries_ |= uint64_t{1} << slot;
      }
  }
  return r.items;
}

void Engine::listEnabled(Component& c) {
  auto byOrder = [](const Component* x, uint64_t order) { return x->order_ < order; };
  for (size_t slot = 0; slot < registries_.size(); ++slot) {
    Registry& r = registries_[slot];
    if (!r.matches || !r.matches(c)) continue;
    // Inserts by creation order, so a re-enabled component returns to its old place: order 5 goes
    // between 3 and 9.
    r.items.insert(std::lower_bound(r.items.begin(), r.items.end(), c.order_, byOrder), &c);
    c.registries_ |= uint64_t{1} << slot;
  }
}

void Engine::unlistDisabled(Component& c) {
  auto byOrder = [](const Component* x, uint64_t order) { return x->order_ < order; };
  // Ends as soon as the mask is empty, so a component in no registry costs nothing here.
  for (size_t slot = 0; c.registries_; ++slot) {
    uint64_t bit = uint64_t{1} << slot;
    if (!(c.registries_ & bit)) continue;
    c.registries_ &= ~bit;
    auto& items = registries_[slot].items;
    auto at = std::lower_bound(items.begin(), items.end(), c.order_, byOrder);
    if (at != items.end() && *at == &c) items.erase(at);
  }
}

// --- Lifecycle -----------------------------------------------------------------

namespace {
// Which of the engine's per-call lists serves a callback bit.
int wantingIndex(uint32_t want) { return want == kWantsFrame ? 0 : want == kWantsPhysicsStep ? 1 : 2; }
// A further per-frame call would need an entry here, an index of its own in wantingIndex and room
// in wanting_.
constexpr uint32_t kListedCalls[] = {kWantsFrame, kWantsPhysicsStep, kWantsAfterFrame};
}  // namespace

void Engine::componentAttached(Component& c, const std::function<void()>& init) {
  c.order_ = nextOrder_++;
  components_.push_back(&c);
  for (uint32_t want : kListedCalls)
    if (c.mask_ & want) wanting_[wantingIndex(want)].push_back(&c);
  // The initialiser runs before activation, so the values it sets are in place when onCreate is
  // called.
  if (init) init();
  SceneObject& o = c.object();
  if (o.awake_ && o.activeInHierarchy_) activateComponent(c);
}

// Brings a component as far as its state allows: onCreate once in its life, then onEnable if it is
// enabled and not yet live. Calling it again on a live component does nothing.
void Engine::activateComponent(Component& c) {
  SceneObject& o = c.object();
  if (!c.alive() || o.destroyed_ || !o.activeInHierarchy_) return;
  if (!c.created_) {
    c.created_ = true;
    guard(&c, "when created", [&] { c.onCreate(); });
    // onCreate may have destroyed the component or switched its object off, in which case it must
    // not be enabled.
    if (!c.alive() || o.destroyed_ || !o.activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.liveEnabled_) {
    // Set before the callback, so a nested activation does not enable twice, and the component is
    // already listed when onEnable runs.
    c.liveEnabled_ = true;
    ++changeStamp_;
    listEnabled(c);
    guard(&c, "when enabled", [&] { c.onEnable(); });
    // Queues the first-frame call once. A component that disables itself in onEnable is not
    // queued, and gets its turn when it is next enabled.
    if (!c.started_ && c.alive() && c.liveEnabled_) {
      c.started_ = true;
      pendingFirstFrame_.push_back(&c);
    }
  }
}

void Engine::deactivateComponent(Component& c) {
  if (!c.liveEnabled_) return;
  // Cleared before onDisable, so disabling again from inside the callback returns at once.
  c.liveEnabled_ = false;
  ++changeStamp_;
  unlistDisabled(c);
  guard(&c, "when disabled", [&] { c.onDisable(); });
}

void Engine::objectActivationChanged(SceneObject& o, bool nowActive) {
  ++changeStamp_;
  // Objects still in a batch have had no lifecycle calls yet; endBatch looks at their activity
  // when it wakes them.
  if (!o.awake_) return;
  auto& comps = o.components_;
  // By index, with the size read each time, because callbacks may add components to this object.
  for (size_t i = 0; i < comps.size(); ++i) {
    Component& c = *comps[i];
    if (!c.alive()) continue;
    if (nowActive) {
      activateComponent(c);
    } else {
      deactivateComponent(c);
      stopSequencesOf(&c, nullptr);  // sequences end with their object's activity
    }
  }
}

void Engine::destroyComponentNow(Component& c) {
  if (!c.alive() || c.destroying_) return;
  // Stops a second destruction begun from inside onDisable or onDestroy.
  c.destroying_ = true;
  deactivateComponent(c);
  stopSequencesOf(&c, nullptr);
  c.cancelAllCalls();
  // onDestroy is paired with onCreate: a component that was never created is not told.
  if (c.created_) guard(&c, "when destroyed", [&] { c.onDestroy(); });
  c.markDead();
  garbage_ = true;
}

void Engine::destroyTree(SceneObject& root) {
  if (root.destroyed_) return;
  // Children first, then the object itself.
  std::vector<SceneObject*> order;
  // Parents are listed before their children, and the reverse walk below then destroys children
  // first. For R with children A and B the order is R, B, A, so the callbacks run for A, B, R.
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (auto* t : o->transform_.children()) stack.push_back(&t->object());
  }
  // The whole tree is marked before any callback runs, so callbacks cannot activate components in
  // it, and a nested destroyTree on any of its objects returns at once.
  for (auto* o : order) o->destroyed_ = true;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    for (size_t i = 0; i < (*it)->components_.size(); ++i) destroyComponentNow(*(*it)->components_[i]);
  }
  // Done after the callbacks, which can therefore still reach the parent.
  root.transform_.detach();
  for (auto* o : order) {
    o->activeInHierarchy_ = false;
    o->markDead();
  }
  garbage_ = true;
}

// Held as Refs, so that something destroyed by other means before the end of the frame is simply
// skipped.
void Engine::destroy(SceneObject& object) { pendingDestroyObjects_.push_back(Ref<SceneObject>(object)); }
void Engine::destroy(Component& component) { pendingDestroyComponents_.push_back(Ref<Component>(component)); }
void Engine::destroyNow(SceneObject& object) { destroyTree(object); }
void Engine::destroyNow(Component& component) { destroyComponentNow(component); }

void Engine::collectGarbage() {
  // Loops and coroutines further up the stack may still hold plain pointers to dead objects. The
  // garbage_ flag stays set, so a later call does the work.
  if (!garbage_ || inFrameDepth_ > 0) return;
  garbage_ = false;
  auto dead = [](Component* c) { return !c->alive(); };
  // The plain pointer lists are purged before the owning lists below free the components, since
  // the test reads the component itself.
  components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
  for (auto& list : wanting_) list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
  pendingFirstFrame_.erase(std::remove_if(pendingFirstFrame_.begin(), pendingFirstFrame_.end(), dead),
                           pendingFirstFrame_.end());
  for (auto& o : objects_) {
    auto& comps = o->components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(), [](auto& c) { return !c->alive(); }), comps.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                 objects_.end());
}

void Engine::beginBatch() { ++batchDepth_; }

void Engine::endBatch() {
  // Only the outermost endBatch goes on; an unmatched call does nothing.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<SceneObject*> batch;
  batch.swap(batchObjects_);
  // Refs, because waking one object may destroy another that is still to come.
  std::vector<Ref<SceneObject>> refs(batch.begin(), batch.end());
  // All are woken before the first is activated, so a callback that adds a component to another
  // object of the batch has it activated at once.
  for (auto* o : batch) o->awake_ = true;
  for (auto& ref : refs) {
    SceneObject* o = ref.get();
    if (!o || !o->activeInHierarchy_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      if (o->destroyed_) break;
      activateComponent(*o->components_[i]);
    }
  }
}

void Engine::runFirstFrameCalls() {
  // Repeats until the queue is empty, so components enabled by a first-frame call get their own in
  // the same round. The swap keeps the batch being walked apart from new entries.
  while (!pendingFirstFrame_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingFirstFrame_);
    for (Component* c : batch) {
      if (!c->alive()) continue;
      if (!c->liveEnabled_) {
        c->started_ = false;  // queued again when it is next enabled
        continue;
      }
      // runList skips a component until this is set, so no frame or step call comes before the
      // first-frame call.
      c->firstFrameDone_ = true;
      if (c->mask_ & kWantsFirstFrame) guard(c, "first frame", [&] { c->onFirstFrame(); });
    }
  }
}

void Engine::runList(uint32_t want, void (Component::*fn)(), const char* what) {
  const std::vector<Component*>& list = wanting_[wantingIndex(want)];
  const size_t n = list.size();  // components added meanwhile wait for the next frame
  // Indexing stays valid if the list grows during a call, and entries are not removed meanwhile
  // because collectGarbage waits for the frame to end.
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!(c->mask_ & want) || !c->liveEnabled_ || !c->firstFrameDone_ || !c->alive()) continue;
    try {
      (c->*fn)();
    } catch (const std::exception& e) {
      reportError(c, what, e.what());
    } catch (...) {
      reportError(c, what, "unknown error");
    }
  }
}

// --- Sequences and delayed calls ----------------------------------------------

void Component::startSequence(const std::string& name, Sequence sequence) {
  Engine& e = engine();
  if (!sequence) return;
  if (!alive() || !object_->activeInHierarchy() || object_->destroyed()) {
    e.log().error(typeName() + " on '" + object_->name() + "': sequence '" + name +
                  "' not started: the object is inactive");
    return;
  }
  auto entry = std::make_unique<Engine::RunningSequence>();
  entry->owner = Ref<Component>(*this);
  // The Ref tells whether the owner still lives; the plain pointer is only compared, to find the
  // sequences of a component.
  entry->ownerRaw = this;
  entry->name = name;
  // From here the engine owns the coroutine and must destroy the handle exactly once; an empty
  // handle marks a finished entry.
  entry->handle = sequence.release();
  entry->handle.promise().engine = &e;
  Engine::RunningSequence& s = *entry;
  e.sequences_.push_back(std::move(entry));
  // Runs up to the first wait before startSequence returns. The reference s stays good if the
  // vector grows, as entries live on the heap.
  e.resumeLeaf(s);
}

void Component::stopSequence(const std::string& name) { engine().stopSequencesOf(this, &name); }
void Component::stopAllSequences() { engine().stopSequencesOf(this, nullptr); }

bool Component::isSequenceRunning(const std::string& name) const {
  for (auto& s : object_->engine().sequences_)
    if (s->ownerRaw == this && s->handle && !s->stopRequested && s->name == name) return true;
  return false;
}

// A null name stops all of the component's sequences; a name stops every one that bears it.
void Engine::stopSequencesOf(Component* c, const std::string* name) {
  for (auto& s : sequences_) {
    if (s->ownerRaw != c || !s->handle || s->stopRequested) continue;
    if (name && s->name != *name) continue;
    s->stopRequested = true;
    // A coroutine that stops itself, directly or by destroying its owner, is still executing and
    // cannot be destroyed here. resumeLeaf does that once control is back.
    if (!s->running) {
      s->handle.destroy();
      s->handle = {};
    }
  }
}

size_t Engine::runningSequenceCount() const {
  size_t n = 0;
  for (auto& s : sequences_)
    if (s->handle && !s->stopRequested) ++n;
  return n;
}

bool Engine::waitIsOver(Sequence::promise_type& p, bool endOfFrame) const {
  const WaitState& w = p.wait;
  // The end-of-frame pass ends only EndOfFrame waits, and the ordinary pass ends only the other
  // kinds, so no wait is judged by both.
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  switch (w.kind) {
    case WaitKind::None: return true;
    case WaitKind::ScaledSeconds: return time_.time + kTimeEpsilon >= w.until;
    case WaitKind::RealSeconds: return time_.unscaledTime + kTimeEpsilon >= w.until;
    // A wait holding frame 10 is over from frame 11 on.
    case WaitKind::NextFrame: return time_.frameCount > w.frame;
    case WaitKind::EndOfFrame: return false;
    // Without a condition this wait never ends. The condition is outside code and may throw, which
    // resumeSequences handles.
    case WaitKind::Until: return w.condition && w.condition();
  }
  return false;
}

void Engine::resumeLeaf(RunningSequence& s) {
  // A sequence may wait on a child sequence, so the innermost unfinished one is resumed. Once a
  // child is done, its parent is the leaf again.
  Sequence::Handle leaf = s.handle;
  while (leaf.promise().child && !leaf.promise().child.done()) leaf = leaf.promise().child;
  leaf.promise().wait = {};
  s.running = true;
  // Keeps destroyed objects in memory while the coroutine runs, even when it was started outside a
  // frame.
  ++inFrameDepth_;
  leaf.resume();
  --inFrameDepth_;
  s.running = false;
  if (s.stopRequested) {
    if (s.handle) s.handle.destroy();
    s.handle = {};
    return;
  }
  if (s.handle.done()) finishSequence(s);
}

void Engine::finishSequence(RunningSequence& s) {
  // An exception that ended the sequence was kept in its promise; it is rethrown here only to read
  // its message.
  if (auto error = s.handle.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      reportError(s.owner.get(), "sequence '" + s.name + "'", e.what());
    } catch (...) {
      reportError(s.owner.get(), "sequence '" + s.name + "'", "unknown error");
    }
  }
  s.handle.destroy();
  s.handle = {};
}

void Engine::resumeSequences(bool endOfFrame) {
  // Sequences started during this pass have already run to their first wait and are not looked at
  // until the next pass.
  const size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    RunningSequence& s = *sequences_[i];
    if (!s.handle || s.stopRequested) continue;
    if (!s.owner) {  // its component is gone
      s.handle.destroy();
      s.handle = {};
      continue;
    }
    Sequence::Handle leaf = s.handle;
    while (leaf.promise().child && !leaf.promise().child.done()) leaf = leaf.promise().child;
    bool over = false;
    try {
      // A wait condition that throws ends the whole sequence; otherwise the same error would be
      // reported every frame.
      over = waitIsOver(leaf.promise(), endOfFrame);
    } catch (const std::exception& e) {
      reportError(s.owner.get(), "sequence '" + s.name + "' wait", e.what());
      s.handle.destroy();
      s.handle = {};
      continue;
    }
    if (over) resumeLeaf(s);
  }
  // Entries are erased only after the loop, because code called in it may walk or extend the list.
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s->handle; }),
                   sequences_.end());
}

void Component::callLater(const std::string& name, double delaySeconds) {
  Engine& e = engine();
  // The delay counts in scaled time, so it stands still while the time scale is 0.
  e.delayedCalls_.push_back({Ref<Component>(*this), name, e.time().time + delaySeconds, e.time().frameCount});
}

void Component::cancelCall(const std::string& name) {
  // Only marks the calls, since this may run while runDelayedCalls is walking the vector; the
  // entries are erased there.
  for (auto& d : engine().delayedCalls_)
    if (d.owner.get() == this && d.name == name) d.cancelled = true;
}

void Component::cancelAllCalls() {
  for (auto& d : engine().delayedCalls_)
    if (d.owner.get() == this) d.cancelled = true;
}

bool Component::isCallPending(const std::string& name) const {
  for (auto& d : object_->engine().delayedCalls_)
    if (d.owner.get() == this && d.name == name && !d.cancelled) return true;
  return false;
}

void Engine::runDelayedCalls() {
  const size_t n = delayedCalls_.size();
  for (size_t i = 0; i < n; ++i) {
    if (delayedCalls_[i].cancelled) continue;
    Component* c = delayedCalls_[i].owner.get();
    if (!c) {
      delayedCalls_[i].cancelled = true;
      continue;
    }
    // A call never fires in the frame it was asked in: one with delay 0 from frame 5 runs in frame
    // 6.
    if (time_.frameCount <= delayedCalls_[i].frame || time_.time + kTimeEpsilon < delayedCalls_[i].due) continue;
    // Marked before the call, so the operation may ask for itself again by name and the new entry
    // stays.
    delayedCalls_[i].cancelled = true;
    std::string name = delayedCalls_[i].name;  // the vector may grow during the call
    guard(c, ("delayed call '" + name + "'").c_str(), [&] { c->callOperation(name); });
  }
  delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(), [](auto& d) { return d.cancelled; }),
                      delayedCalls_.end());
}

// --- Frame loop --------------------------------------------------------------

void Engine::physicsStep() {
  time_.inPhysicsStep = true;
  float frameDelta = time_.deltaTime;
  // Code run in a step reads the step's length from deltaTime; the frame's own value is put back
  // afterwards.
  time_.deltaTime = time_.fixedDeltaTime;
  // Step calls come before the systems, so what they change is already there when the systems
  // step.
  runList(kWantsPhysicsStep, &Component::onPhysicsStep, "physics step");
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep(time_.fixedDeltaTime);
  time_.deltaTime = frameDelta;
  time_.inPhysicsStep = false;
}

void Engine::advance(float dt) {
  // Held until just before collectGarbage, so nothing destroyed during the frame is freed under a
  // running loop.
  ++inFrameDepth_;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  ++time_.frameCount;

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame();
  runFirstFrameCalls();

  // Uses scaled time, so a time scale of 0 stops physics while frames go on.
  physicsAccumulator_ += time_.deltaTime;
  int steps = 0;
  // Frames and steps need not match. At 1/60 s a frame and 0.02 s a step, the first frame takes no
  // step and the next five take one each: five steps in 0.1 s.
  while (physicsAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime) {
    // With the default of 8, a frame of 0.5 s would need 25 steps; 8 run and the rest of the time
    // is lost.
    if (steps == options_.maxPhysicsStepsPerFrame) {
      physicsAccumulator_ = 0;  // too far behind: drop the rest rather than spiral
      break;
    }
    physicsStep();
    physicsAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
  }
  // The slack in the loop test can allow a step slightly early and leave a tiny negative
  // remainder.
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

  // A second round, so components that came to life during the physics steps can take part in this
  // frame's onFrame.
  runFirstFrameCalls();
  runList(kWantsFrame, &Component::onFrame, "frame");
  resumeSequences(false);
  runDelayedCalls();
  runList(kWantsAfterFrame, &Component::onAfterFrame, "after frame");
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
  resumeSequences(true);

  std::vector<Ref<Component>> comps;
  // Swapped out first: a destroy asked for by these callbacks goes into a fresh list and waits for
  // the next frame's end.
  comps.swap(pendingDestroyComponents_);
  for (auto& c : comps)
    if (c) destroyComponentNow(*c);
  std::vector<Ref<SceneObject>> objs;
  objs.swap(pendingDestroyObjects_);
  for (auto& o : objs)
    if (o) destroyTree(*o);

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame();
  input_.endFrame();
  // Must come before collectGarbage and the scene load, since collectGarbage does nothing while
  // the depth is above zero.
  --inFrameDepth_;
  collectGarbage();

  if (pendingScene_) {
    std::string name = *pendingScene_;
    // Cleared before loading, so a scene that asks for another one while being built has that
    // request kept for the next frame.
    pendingScene_.reset();
    performSceneLoad(name);
  }
  prefs_->flush();
}

void Engine::advanceFrames(int frames, float frameTime) {
  for (int i = 0; i < frames && !app_.quitRequested; ++i) advance(frameTime);
}

void Engine::advanceSeconds(double seconds, float frameTime) {
  // The slack avoids an extra frame: fifty frames of 0.02f add up to just under 1 second, yet
  // count as the full second.
  double end = time_.unscaledTime + seconds - kTimeEpsilon;
  while (time_.unscaledTime < end && !app_.quitRequested) advance(frameTime);
}

// --- Scenes and resources ----------------------------------------------------

void Engine::registerScene(const std::string& name, std::function<void(Engine&)> build) {
  // Registering a name again replaces its builder but keeps its place in the order.
  if (!scenes_.count(name)) sceneOrder_.push_back(name);
  scenes_[name] = std::move(build);
}

void Engine::loadScene(const std::string& name) {
  if (!scenes_.count(name)) {
    log_.error("scene load failed: '" + name + "' is not a scene of this build");
    return;
  }
  // If several scenes are asked for in one frame, the last one wins.
  pendingScene_ = name;
}

void Engine::loadSceneNow(const std::string& name) {
  // Inside a frame or a running sequence the caller's own object might be torn down, so the load
  // waits for the end of the frame.
  if (inFrameDepth_ > 0) return loadScene(name);
  if (!scenes_.count(name)) return loadScene(name);
  performSceneLoad(name);
}

void Engine::performSceneLoad(const std::string& name) {
  for (auto* root : roots())
    if (!root->keep_) destroyTree(*root);
  // The systems are told after the destroy callbacks but before the memory is freed by
  // collectGarbage.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneUnloaded();
  collectGarbage();
  log_.info("scene: " + name);
  activeScene_ = name;
  // A copy, so the builder stays whole even if it registers its own scene name again while
  // running.
  auto build = scenes_.at(name);
  try {
    // If the builder throws, batch still closes and wakes the objects made so far, so a partly
    // built scene stays in place.
    batch([&] { build(*this); });
  } catch (const std::exception& e) {
    reportError(nullptr, "building scene '" + name + "'", e.what());
  }
}

void Engine::registerResource(const std::string& path, std::function<SceneObject&(Engine&)> build) {
  resources_[path] = Resource{path, std::move(build)};
}

const Resource* Engine::loadResource(const std::string& path) const {
  auto it = resources_.find(path);
  // The pointer stays valid as other resources are registered, because map entries do not move.
  return it == resources_.end() ? nullptr : &it->second;
}

SceneObject& Engine::instantiate(const Resource& resource, Transform* parent) {
  SceneObject* made = nullptr;
  // The parent is set inside the batch, so onCreate already sees it. Within an outer batch, the
  // creation calls wait for that one to end.
  batch([&] {
    made = &resource.build(*this);
    if (parent) made->transform().setParent(parent, false);
  });
  return *made;
}

SceneObject& Engine::instantiate(const Resource& resource, Vec3 position, Quat rotation, Transform* parent) {
  SceneObject* made = nullptr;
  batch([&] {
    made = &resource.build(*this);
    if (parent) made->transform().setParent(parent, false);
    // Position and rotation are set after the parent, so attaching cannot alter them, and before
    // any creation call runs.
    made->transform().setPosition(position);
    made->transform().setRotation(rotation);
  });
  return *made;
}

}  // namespace ov
