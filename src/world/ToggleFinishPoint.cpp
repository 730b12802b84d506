/*
 * Switches on one randomly chosen finish point at creation and leaves the others untouched.
 */
#include "world/ToggleFinishPoint.h"

#include <random>
#include <stdexcept>

namespace ov {

namespace {
size_t pickIndex(size_t count) {
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<size_t>(0, count - 1)(generator);
}
}  // namespace

void ToggleFinishPoint::onCreate() {
  // Must precede the pick: with a count of 0, count - 1 wraps to the largest size_t.
  if (MyFinishPoints.empty()) throw std::out_of_range("'" + object().name() + "' has no finish points");
  MyFinishPoints[pickIndex(MyFinishPoints.size())]->setActive(true);
}

}  // namespace ov
