#pragma once
// Sums of gold that stay defined at the ends of the 32-bit range.
//
// A change to the player's balance saturates: a balance at the top that
// earns more stays at the top, and one at the bottom that pays more stays at
// the bottom, instead of wrapping round to the other end and losing (or
// making) two billion gold. The job's own total is 32-bit arithmetic that
// wraps, as the run computes it; it is done in unsigned arithmetic, where
// the wrap is defined.
#include <cstdint>
#include <limits>

namespace ov::gold {

// balance + change, held inside the 32-bit range.
constexpr int32_t add(int32_t balance, int64_t change) {
  const int64_t sum = static_cast<int64_t>(balance) + change;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

// balance - price, held inside the 32-bit range.
constexpr int32_t subtract(int32_t balance, int32_t price) { return add(balance, -static_cast<int64_t>(price)); }

// a + b modulo 2^32, as a signed 32-bit value.
constexpr int32_t wrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrappingSubtract(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace ov::gold
