#pragma once
// The run's one source of chance. Every random draw of the game (the on-time
// bonus, the start and finish points picked, the job search's wait, the horn,
// the sky's weather and lightning, shakes, particles, the simulated ad
// network's fill) comes from it, directly or through a generator it seeded,
// so two runs with the same seed, script and data draw the same numbers.
#include <cstddef>
#include <cstdint>
#include <random>

namespace ov {

class RunRandom {
 public:
  static constexpr uint32_t kDefaultSeed = 1;

  explicit RunRandom(uint32_t seed = kDefaultSeed) : seed_(seed), generator_(seed) {}

  uint32_t seed() const { return seed_; }
  // A whole number from lo to hi, both included.
  int32_t between(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(generator_); }
  // An index below count (count > 0).
  size_t index(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(generator_); }
  // The seed of a generator a system keeps for itself (drawn from this one).
  uint32_t nextSeed() { return static_cast<uint32_t>(generator_()); }

 private:
  uint32_t seed_;
  std::mt19937 generator_;
};

}  // namespace ov
