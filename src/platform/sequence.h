#pragma once
// Timed sequences: C++20 coroutines that run across frames.
//
//   Sequence TellAboutUs() {
//     co_await waitRealSeconds(3);
//     co_await waitUntil([&] { return ready; });
//     co_await OtherSequence();          // runs a nested sequence to its end
//   }
//   startSequence("TellAboutUs", TellAboutUs());
//
// Awaitables are written as function calls (waitSeconds(1)), never as braced
// temporaries: g++ 12 destroys an aggregate temporary in a co_await expression
// twice.
//
// The engine owns started sequences and resumes each one when its wait is
// over. An exception ends the sequence (and the ones awaiting it) and is
// logged; it never reaches the engine's loop.
#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ov {

class Engine;

enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;        // scaled or unscaled clock value for the two timed kinds
  long frame = 0;          // the frame after which a NextFrame wait is over
  std::function<bool()> condition;
};

class Sequence {
 public:
  struct promise_type {
    Engine* engine = nullptr;
    WaitState wait;
    std::exception_ptr error;
    std::coroutine_handle<promise_type> child;         // the nested sequence being awaited
    std::coroutine_handle<promise_type> continuation;  // who awaits this one

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        if (auto parent = h.promise().continuation) return parent;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  Handle handle() const { return handle_; }
  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence runs it as a nested step of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
    auto& child = handle_.promise();
    child.engine = parent.promise().engine;
    child.continuation = parent;
    parent.promise().child = handle_;
    parent.promise().wait = {};
    return handle_;
  }
  void await_resume() {
    if (!handle_) return;
    if (auto c = handle_.promise().continuation) c.promise().child = {};
    if (auto error = handle_.promise().error) {
      reset();
      std::rethrow_exception(error);
    }
    reset();
  }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// --- Awaitables ----------------------------------------------------------
// Each records what its sequence waits for; the engine checks it every frame.

double scaledClock(Engine& engine);
double realClock(Engine& engine);
long frameNumber(Engine& engine);

struct WaitSeconds {
  double seconds;
  bool scaled;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    Engine& e = *p.engine;
    p.wait.kind = scaled ? WaitKind::ScaledSeconds : WaitKind::RealSeconds;
    p.wait.until = (scaled ? scaledClock(e) : realClock(e)) + seconds;
  }
  void await_resume() const noexcept {}
};

// Scaled game time: stands still while the time scale is 0.
inline WaitSeconds waitSeconds(double seconds) { return {seconds, true}; }
// Real (unscaled) time: runs on while the game is paused.
inline WaitSeconds waitRealSeconds(double seconds) { return {seconds, false}; }

struct WaitFrame {
  bool endOfFrame;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.wait.kind = endOfFrame ? WaitKind::EndOfFrame : WaitKind::NextFrame;
    p.wait.frame = frameNumber(*p.engine);
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame's sequence phase.
inline WaitFrame waitFrame() { return {false}; }
// Resumes at the end of this frame, after drawing.
inline WaitFrame waitEndOfFrame() { return {true}; }

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    p.wait.kind = WaitKind::Until;
    p.wait.condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};

// Checked once per frame; resumes in the first frame in which it holds.
//
// g++ 12 destroys a lambda temporary written inside a co_await expression
// twice. That is harmless for lambdas that capture only references or plain
// values, and corrupts memory for captures with destructors (handles, strings,
// Refs), so those must be named first:
//   auto slidDown = [down] { return !down.isActive(); };
//   co_await waitUntil(slidDown);
template <class F>
WaitUntil waitUntil(F&& condition) {
  static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                "waitUntil: name a condition that captures values with destructors before co_await "
                "(g++ 12 destroys such temporaries twice)");
  return WaitUntil{std::function<bool()>(std::forward<F>(condition))};
}

}  // namespace ov
