/*
 * Moves scales, positions and colours towards end values over time. The factory calls build a
 * state and pass it to add(), which returns a handle to it. Each frame afterFrame() calls
 * advance(), which steps the live states; step() counts the loops and applyAt() turns progress
 * into an eased value on the target. While advance() runs, updating_ sends new tweens to started_,
 * and they join tweens_ after the pass. Ending a tween only sets its killed flag; advance()
 * removes the entry later.
 */
#include "platform/tween.h"

#include <tweeny/easing.h>

#include "platform/ui.h"

#include <algorithm>
#include <stdexcept>

namespace ov {

// --- Eases ---------------------------------------------------------------------

namespace {

template <class Curve>
float curve(const Curve& c, float t) {
  return c.run(t, 0.0f, 1.0f);
}

float easeInside(Ease ease, float t) {
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return curve(E::quadraticIn, t);
    case Ease::OutQuad: return curve(E::quadraticOut, t);
    case Ease::InOutQuad: return curve(E::quadraticInOut, t);
    case Ease::InCubic: return curve(E::cubicIn, t);
    case Ease::OutCubic: return curve(E::cubicOut, t);
    case Ease::InOutCubic: return curve(E::cubicInOut, t);
    case Ease::InSine: return curve(E::sinusoidalIn, t);
    case Ease::OutSine: return curve(E::sinusoidalOut, t);
    case Ease::InOutSine: return curve(E::sinusoidalInOut, t);
    case Ease::InExpo: return curve(E::exponentialIn, t);
    case Ease::OutExpo: return curve(E::exponentialOut, t);
    case Ease::InOutExpo: return curve(E::exponentialInOut, t);
    case Ease::InBack: return curve(E::backIn, t);
    case Ease::OutBack: return curve(E::backOut, t);
    case Ease::InOutBack: return curve(E::backInOut, t);
    case Ease::InElastic: return curve(E::elasticIn, t);
    case Ease::OutElastic: return curve(E::elasticOut, t);
    case Ease::InOutElastic: return curve(E::elasticInOut, t);
    case Ease::InBounce: return curve(E::bounceIn, t);
    case Ease::OutBounce: return curve(E::bounceOut, t);
    case Ease::InOutBounce: return curve(E::bounceInOut, t);
  }
  // Reached only by a value outside the listed eases, which then runs as linear.
  return t;
}

}  // namespace

float evaluateEase(Ease ease, float t) {
  // The exponential curves miss their ends by 2^-10; pin both ends for all.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return easeInside(ease, t);
}

// --- Handles -------------------------------------------------------------------

std::shared_ptr<detail::TweenState> TweenHandle::live() const {
  // A handle does not keep its tween alive, and a killed one counts as gone even while still
  // listed, so the setters and kill() do nothing on a finished tween.
  auto s = state_.lock();
  return (s && !s->killed) ? s : nullptr;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
  if (auto s = live()) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::setLoops(int loops, LoopType type) {
  if (auto s = live()) {
    // Counts below 1, other than kLoopForever, become 1, so finish() can take loops - 1 as a valid
    // loop index.
    s->loops = loops == kLoopForever ? kLoopForever : std::max(1, loops);
    s->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::setSnapping(bool snapping) {
  if (auto s = live()) s->snapping = snapping;
  return *this;
}

TweenHandle& TweenHandle::setIgnoreTimeScale(bool ignore) {
  if (auto s = live()) s->ignoreTimeScale = ignore;
  return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
  if (auto s = live()) s->onComplete = std::move(callback);
  return *this;
}

bool TweenHandle::isActive() const {
  auto s = live();
  return s && s->target.alive();
}

// With `complete` the tween jumps to its end and runs its callback; without it the target keeps
// the value it has now.
void TweenHandle::kill(bool complete) {
  auto s = live();
  if (!s) return;
  if (complete)
    s->system->finish(*s);
  else
    s->killed = true;
}

// --- The system ----------------------------------------------------------------

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}

TweenSystem& TweenSystem::init(Engine& engine) {
  if (auto* existing = engine.system<TweenSystem>()) return *existing;
  TweenSystem& tweens = engine.addSystem<TweenSystem>(engine);
  tweens.seed(engine.random().nextSeed());
  return tweens;
}

std::shared_ptr<detail::TweenState> TweenSystem::makeState(TweenTarget target, float duration) {
  auto state = std::make_shared<detail::TweenState>(target);
  state->system = this;
  // A negative duration becomes 0, which step() treats as a loop that ends on its first update.
  state->duration = std::max(0.0f, duration);
  state->ease = defaultEase;
  return state;
}

TweenHandle TweenSystem::add(std::shared_ptr<detail::TweenState> state) {
  TweenHandle handle(state);
  (updating_ ? started_ : tweens_).push_back(std::move(state));
  return handle;
}

TweenHandle TweenSystem::localScale(Transform& t, Vec3 end, float duration) {
  return to<Vec3>(
      TweenTarget(t), [&t] { return t.localScale(); }, [&t](Vec3 v) { t.setLocalScale(v); }, end,
      duration);
}

TweenHandle TweenSystem::localScale(Transform& t, float uniformEnd, float duration) {
  return localScale(t, Vec3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

namespace {
float& axisOf(Vec3& v, int axis) {
  switch (axis) {
    case 0: return v.x;
    case 1: return v.y;
    case 2: return v.z;
  }
  throw std::invalid_argument("scale axis must be 0, 1 or 2");
}
}  // namespace

TweenHandle TweenSystem::localScaleAxis(Transform& t, int axis, float end, float duration) {
  Vec3 probe = t.localScale();
  axisOf(probe, axis);  // rejects a bad axis before anything starts
  return to<float>(
      TweenTarget(t),
      [&t, axis] {
        Vec3 s = t.localScale();
        return axisOf(s, axis);
      },
      [&t, axis](float v) {
        // The whole scale is read again on each update, so tweens on different axes of one object
        // can run together without undoing each other.
        Vec3 s = t.localScale();
        axisOf(s, axis) = v;
        t.setLocalScale(s);
      },
      end, duration);
}

TweenHandle TweenSystem::localPosition(Transform& t, Vec3 end, float duration) {
  return to<Vec3>(
      TweenTarget(t), [&t] { return t.localPosition(); }, [&t](Vec3 v) { t.setLocalPosition(v); },
      end, duration);
}

TweenHandle TweenSystem::anchoredPosition(RectTransform& rect, Vec2 end, float duration) {
  return to<Vec2>(
      TweenTarget(rect), [&rect] { return rect.anchoredPosition; },
      [&rect](Vec2 v) { rect.anchoredPosition = v; }, end, duration);
}

TweenHandle TweenSystem::color(Graphic& graphic, Color end, float duration) {
  return to<Color>(
      TweenTarget(graphic), [&graphic] { return graphic.color; }, [&graphic](Color c) { graphic.color = c; },
      end, duration);
}

namespace {

Vec3 randomUnit(std::mt19937& random) {
  // Three independent normal values favour no direction, which three uniform ones would. A vector
  // too short to normalise reliably is drawn again.
  std::normal_distribution<float> n(0.0f, 1.0f);
  for (;;) {
    Vec3 v{n(random), n(random), n(random)};
    if (v.length() > 1e-3f) return v.normalized();
  }
}

// The next shake direction: the reverse of the last one, turned by up to
// `randomness` degrees about a random axis across it.
Vec3 nextDirection(Vec3 last, float randomness, std::mt19937& random) {
  Vec3 back = -last;
  if (randomness <= 0) return back;
  Vec3 axis;
  do {
    // The cross product is at right angles to `back`. A random vector almost parallel to it gives
    // a length near zero, so another is drawn.
    axis = cross(back, randomUnit(random));
  } while (axis.length() < 1e-3f);
  std::uniform_real_distribution<float> turn(-randomness, randomness);
  return (Quat::angleAxis(turn(random), axis) * back).normalized();
}

}  // namespace

TweenHandle TweenSystem::shakeScale(Transform& t, const ShakeSettings& settings) {
  Vec3 start = t.localScale();
  // With vibrato 10 and duration 0.5 there are 5 shakes: 4 displaced points between two copies of
  // `start`, which fading sets at 1, 0.75, 0.5 and 0.25 of the strength. The minimum of 2 leaves
  // at least one displaced point.
  int shakes = std::max(2, static_cast<int>(std::lround(settings.vibrato * settings.duration)));
  std::vector<Vec3> points{start};
  Vec3 direction = randomUnit(random_);
  for (int i = 1; i < shakes; ++i) {
    float fade = settings.fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(shakes - 1) : 1.0f;
    points.push_back(start + direction * (settings.strength * fade));
    direction = nextDirection(direction, settings.randomness, random_);
  }
  points.push_back(start);

  auto state = makeState(TweenTarget(t), settings.duration);
  // Makes applyAt() pass on plain progress, so a later setEase() cannot bend the shake.
  state->eased = false;
  state->ease = Ease::Linear;
  state->apply = [&t, points = std::move(points)](float e, bool snap) {
    float along = e * static_cast<float>(points.size() - 1);
    // With 6 points, progress 0.5 gives 2.5, halfway from point 2 to point 3. Progress 1 gives 5,
    // and the limit keeps it in the last span, at its far end, instead of reading past the points.
    size_t segment = std::min(static_cast<size_t>(along), points.size() - 2);
    Vec3 v = lerp(points[segment], points[segment + 1], along - static_cast<float>(segment));
    t.setLocalScale(snap ? detail::snapped(v) : v);
  };
  return add(std::move(state));
}

// --- Kills ---------------------------------------------------------------------

void TweenSystem::runCallback(const std::function<void()>& callback) {
  if (callback) engine_.guard(nullptr, "tween completion", callback);
}

void TweenSystem::finish(detail::TweenState& state) {
  if (state.killed) return;
  // Set before the callback runs, so a kill() from inside it finds the tween already ended and
  // does not finish it twice.
  state.killed = true;
  if (!state.target.alive()) return;
  // The index decides where a yoyo ends: with 2 loops the last index is 1, a backward run, so it
  // finishes on the start value. An endless tween finishes the loop it is in.
  int lastLoop = state.loops == kLoopForever ? state.loopsDone : state.loops - 1;
  engine_.guard(nullptr, "tween", [&] { applyAt(state, 1.0f, lastLoop); });
  runCallback(state.onComplete);
}

int TweenSystem::kill(TweenTarget target, bool complete) {
  // Collected first because finishing runs callbacks, which may add tweens and so reallocate a
  // list being walked.
  std::vector<std::shared_ptr<detail::TweenState>> matches;
  for (auto* list : {&tweens_, &started_})
    for (auto& s : *list)
      if (!s->killed && s->target.id() == target.id()) matches.push_back(s);
  for (auto& s : matches) {
    if (complete)
      finish(*s);
    else
      s->killed = true;
  }
  return static_cast<int>(matches.size());
}

int TweenSystem::killAll(bool complete) {
  std::vector<std::shared_ptr<detail::TweenState>> matches;
  for (auto* list : {&tweens_, &started_})
    for (auto& s : *list)
      if (!s->killed) matches.push_back(s);
  for (auto& s : matches) {
    if (complete)
      finish(*s);
    else
      s->killed = true;
  }
  return static_cast<int>(matches.size());
}

int TweenSystem::activeCount() const {
  int n = 0;
  for (auto* list : {&tweens_, &started_})
    for (auto& s : *list) n += (!s->killed && s->target.alive()) ? 1 : 0;
  return n;
}

int TweenSystem::activeCount(TweenTarget target) const {
  int n = 0;
  for (auto* list : {&tweens_, &started_})
    for (auto& s : *list) n += (!s->killed && s->target.id() == target.id() && s->target.alive()) ? 1 : 0;
  return n;
}

// --- Advancing -----------------------------------------------------------------

void TweenSystem::afterFrame() {
  advance(engine_.time().deltaTime, engine_.time().unscaledDeltaTime);
}

void TweenSystem::applyAt(detail::TweenState& state, float loopProgress, int loopIndex) {
  float p = std::clamp(loopProgress, 0.0f, 1.0f);
  // Flipped before easing, so the way back retraces the forward curve: with InQuad, a quarter of
  // the way back gives 0.75, eased to 0.5625.
  if (state.loopType == LoopType::Yoyo && loopIndex % 2 == 1) p = 1.0f - p;
  state.apply(state.eased ? evaluateEase(state.ease, p) : p, state.snapping);
}

// Returns true once the tween is over. Time left after a loop carries into the next: with a 0.5 s
// duration, 0.4 s elapsed and a delta of 0.7, two loops end and a third, if there is one, stands
// at 0.1 s.
bool TweenSystem::step(detail::TweenState& state, float delta) {
  if (!state.target.alive()) return true;  // the target went: end silently
  state.elapsed += delta;
  for (;;) {
    bool loopEnds = state.duration <= 0 || state.elapsed >= state.duration;
    if (!loopEnds) {
      applyAt(state, state.elapsed / state.duration, state.loopsDone);
      return false;
    }
    applyAt(state, 1.0f, state.loopsDone);
    ++state.loopsDone;
    if (state.loops != kLoopForever && state.loopsDone >= state.loops) {
      state.killed = true;  // ended before its callback, which may start a new one
      runCallback(state.onComplete);
      return true;
    }
    if (state.duration <= 0) {  // an endless zero-length tween: one loop per frame
      // Subtracting a zero duration would never bring `elapsed` below it, so an endless tween
      // would spin here. Finite counts also take one frame per loop.
      state.elapsed = 0;
      return false;
    }
    state.elapsed -= state.duration;
  }
}

void TweenSystem::advance(float scaledDelta, float unscaledDelta) {
  updating_ = true;
  // Index loop: the list does not grow while updating (new tweens wait in
  // started_), but completion callbacks may kill any tween.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<detail::TweenState> s = tweens_[i];
    if (s->killed) continue;
    // Starts true so that a step cut short by an exception, if the guard absorbs it, ends the
    // tween instead of failing again every frame.
    bool ended = true;
    engine_.guard(nullptr, "tween", [&] { ended = step(*s, s->ignoreTimeScale ? unscaledDelta : scaledDelta); });
    if (ended) s->killed = true;
  }
  updating_ = false;
  std::erase_if(tweens_, [](const auto& s) { return s->killed || !s->target.alive(); });
  // A tween started by a callback during the pass gets no time from this frame and takes its first
  // step in the next one.
  for (auto& s : started_) tweens_.push_back(std::move(s));
  started_.clear();
}

}  // namespace ov
