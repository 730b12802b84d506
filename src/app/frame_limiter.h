#pragma once
// Caps the frame rate. Where the driver honours vertical sync the swap itself
// already waits for the display and the limiter finds no time left to wait;
// where it does not (software drivers, Xvfb) the limiter sleeps out the rest
// of each frame's period, so the game never draws faster than the display.
#include <functional>

namespace ov::app {

constexpr double kFallbackRefreshRate = 60;  // when the display does not say

class FrameLimiter {
 public:
  using Clock = std::function<double()>;         // seconds, steady
  using Sleeper = std::function<void(double)>;   // sleeps about that many seconds

  FrameLimiter(Clock clock, Sleeper sleeper) : clock_(std::move(clock)), sleep_(std::move(sleeper)) {}
  // The steady clock and the thread's sleep.
  static FrameLimiter realTime();

  // Frames per second; 0 or less (unknown) means kFallbackRefreshRate.
  void setRate(double hz);
  double rate() const { return 1 / period_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  // Called once per frame, after the swap: waits until the next frame is due.
  // A frame that ran late starts a new cadence instead of being caught up.
  void endFrame();
  // Called instead of endFrame after a frame that drew nothing: waits through
  // `wait` (which may return early, when input arrives) until the next frame
  // is due, with the cap on or off, since a picture left on screen needs no
  // faster updates. Woken early, the next frame starts a new cadence.
  void endIdleFrame(const Sleeper& wait);

 private:
  Clock clock_;
  Sleeper sleep_;
  double period_ = 1 / kFallbackRefreshRate;
  double next_ = -1;
  bool enabled_ = true;
};

}  // namespace ov::app
