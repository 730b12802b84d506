/*
 * Paces frames against one deadline, next_, in the clock's seconds; a negative value means no
 * cadence is running, and the next paced frame sets one.
 */
#include "app/frame_limiter.h"

#include <chrono>
#include <thread>

namespace ov::app {

FrameLimiter FrameLimiter::realTime() {
  using Clock = std::chrono::steady_clock;
  return FrameLimiter([] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); },
                      [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); });
}

void FrameLimiter::setRate(double hz) {
  period_ = 1 / (hz > 0 ? hz : kFallbackRefreshRate);
  next_ = -1;
}

void FrameLimiter::endFrame() {
  if (!enabled_) {
    next_ = -1;
    return;
  }
  double now = clock_();
  if (next_ < 0 || now >= next_ + period_) {  // first frame, or a late one
    next_ = now + period_;
    return;
  }
  if (now < next_) sleep_(next_ - now);
  // Stepped from the old deadline, not from now, so sleep inaccuracies do not add up.
  next_ += period_;
}

void FrameLimiter::endIdleFrame(const Sleeper& wait) {
  double now = clock_();
  if (next_ < 0 || now >= next_ + period_) next_ = now + period_;
  if (now < next_) wait(next_ - now);
  // The 1e-9 slack keeps rounding from passing for an early wake.
  next_ = clock_() + 1e-9 < next_ ? -1 : next_ + period_;
}

}  // namespace ov::app
