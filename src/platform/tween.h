#pragma once
// Tweens: a value of a target object driven from its current value to an end
// value over a duration, through an ease, with loops, a completion callback
// and kills. The curves come from tweeny's easing table, evaluated on a 0..1
// progress (its own tween type is not used: it caps a segment at 65,535 ms
// and has no loop count, completion or kill). This layer adds targets, loops,
// completion, kills and the frame clock, pins every curve to exactly 0 and 1
// at its ends (tweeny's exponential curves miss them by 2^-10) and lerps the
// value itself, so any type with + - and * float can be tweened.
//
// A tween reads and writes its value only through a getter/setter pair bound
// to a target object. The target is held weakly: once it is destroyed, its
// tweens end silently (no completion call). All tweens advance once per
// frame, after the frame's updates, on the scaled clock unless asked
// otherwise. Everything runs on the main thread.
//
//   auto& tweens = TweenSystem::init(engine);
//   tweens.to<float>(TweenTarget(image), getter, setter, 0.5f, 0.2f)
//       .setEase(Ease::OutBack)
//       .onComplete([] { ... });
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace ov {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The eased progress for a linear progress t in 0..1. Every ease gives
// exactly 0 at t = 0 and 1 at t = 1; back and elastic overshoot between.
float evaluateEase(Ease ease, float t);

enum class LoopType {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // odd loops run back from the end value to the start value
};

constexpr int kLoopForever = -1;

// The object a tween belongs to: an identity (for kills) and a lifetime (a
// destroyed target ends its tweens). A transform's tweens belong to the
// transform itself and live as long as its scene object.
class TweenTarget {
 public:
  TweenTarget(const Lifetime& target) : id_(&target), alive_(target.token()) {}
  TweenTarget(const Transform& transform)
      : id_(&transform), alive_(transform.object().token()) {}
  const void* id() const { return id_; }
  bool alive() const {
    auto t = alive_.lock();
    return t && *t;
  }

 private:
  const void* id_;
  std::weak_ptr<bool> alive_;
};

// The settings of a scale shake.
struct ShakeSettings {
  float duration = 1;
  float strength = 1;     // largest change of each scale axis
  int vibrato = 10;       // shakes per second
  float randomness = 90;  // degrees a shake may turn away from the reverse of the one before
  bool fadeOut = true;    // shakes shrink to nothing over the duration
};

class TweenSystem;
class RectTransform;
class Graphic;
namespace detail {
struct TweenState;
}

// A handle to a running tween: its settings can be changed until it ends.
// A handle to a tween that has ended does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}

  TweenHandle& setEase(Ease ease);
  // Loop count (kLoopForever for endless); a count below 1 is one loop.
  TweenHandle& setLoops(int loops, LoopType type = LoopType::Restart);
  // Whole units only (each component rounded) when on.
  TweenHandle& setSnapping(bool snapping);
  // Advances on the real clock, running on while the game is paused.
  TweenHandle& setIgnoreTimeScale(bool ignore = true);
  // Called once on the main thread after the last loop ends (never for an
  // endless tween unless it is killed with completion).
  TweenHandle& onComplete(std::function<void()> callback);

  bool isActive() const;
  // Ends the tween; with `complete` it first jumps to its final value and
  // runs its completion callback.
  void kill(bool complete = false);

 private:
  std::shared_ptr<detail::TweenState> live() const;
  std::weak_ptr<detail::TweenState> state_;
};

namespace detail {

template <class V> V tweenLerp(const V& a, const V& b, float t) { return a + (b - a) * t; }
inline Color tweenLerp(const Color& a, const Color& b, float t) { return lerp(a, b, t); }

inline float snapped(float v) { return std::round(v); }
inline Vec2 snapped(Vec2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vec3 snapped(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
inline Color snapped(Color c) { return {std::round(c.r), std::round(c.g), std::round(c.b), std::round(c.a)}; }

struct TweenState {
  explicit TweenState(TweenTarget t) : target(t) {}
  TweenSystem* system = nullptr;
  TweenTarget target;
  float duration = 0;
  float elapsed = 0;  // in the current loop
  int loopsDone = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool snapping = false;
  bool ignoreTimeScale = false;
  bool killed = false;
  std::function<void()> onComplete;
  // Writes the value for a progress in 0..1 (already eased).
  std::function<void(float eased, bool snap)> apply;
  // Whether the ease applies (a shake follows its own path linearly).
  bool eased = true;
};

}  // namespace detail

class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);

  // The engine's tween system, added on the first call; later calls return
  // the same one and change nothing.
  static TweenSystem& init(Engine& engine);

  // Tweens the value behind get/set from its current value to `end`.
  template <class V>
  TweenHandle to(TweenTarget target, std::function<V()> get, std::function<void(V)> set, V end,
                 float duration) {
    V start = get();
    auto state = makeState(target, duration);
    state->apply = [start, end, set = std::move(set)](float e, bool snap) {
      V v = detail::tweenLerp(start, end, e);
      set(snap ? detail::snapped(v) : v);
    };
    return add(std::move(state));
  }

  // Transform helpers.
  TweenHandle localScale(Transform& transform, Vec3 end, float duration);
  TweenHandle localScale(Transform& transform, float uniformEnd, float duration);
  // One axis of the local scale (0 = x, 1 = y, 2 = z); the others are untouched.
  TweenHandle localScaleAxis(Transform& transform, int axis, float end, float duration);
  TweenHandle localPosition(Transform& transform, Vec3 end, float duration);

  // Interface helpers: an element's anchored position, a graphic's colour.
  TweenHandle anchoredPosition(RectTransform& rect, Vec2 end, float duration);
  TweenHandle color(Graphic& graphic, Color end, float duration);

  // Shakes the local scale around its current value and returns to it.
  // With kLoopForever loops it shakes without end, restarting each loop.
  TweenHandle shakeScale(Transform& transform, const ShakeSettings& settings);

  // Ends every tween of the target; returns how many ended.
  int kill(TweenTarget target, bool complete = false);
  int killAll(bool complete = false);
  int activeCount() const;
  int activeCount(TweenTarget target) const;
  bool isTweening(TweenTarget target) const { return activeCount(target) > 0; }

  // The ease a new tween starts with.
  Ease defaultEase = Ease::OutQuad;
  // Seeds the shakes' random directions (tests use a fixed seed).
  void seed(uint32_t value) { random_.seed(value); }

  // Advances every tween by the frame's time.
  void afterFrame() override;
  // Advances by explicit scaled and real times (afterFrame uses the frame's).
  void advance(float scaledDelta, float unscaledDelta);

  // Jumps a tween to its end and runs its completion (used by kill).
  void finish(detail::TweenState& state);

 private:
  std::shared_ptr<detail::TweenState> makeState(TweenTarget target, float duration);
  TweenHandle add(std::shared_ptr<detail::TweenState> state);
  // Moves one tween on; returns true once it has ended.
  bool step(detail::TweenState& state, float delta);
  void applyAt(detail::TweenState& state, float loopProgress, int loopIndex);
  void runCallback(const std::function<void()>& callback);

  Engine& engine_;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;  // creation order
  std::vector<std::shared_ptr<detail::TweenState>> started_; // started during an update
  bool updating_ = false;
  std::mt19937 random_{0x5eed};
};

}  // namespace ov
