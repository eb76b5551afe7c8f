// Seedable uniform random integers. The mapping from generator output to a range is our own
// (not the standard library's distributions), so a seed replays the same on every toolchain.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
  void seed(std::uint32_t s) { gen_.seed(s); }

  /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
  int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling: drop the top partial bucket so every value is equally likely.
    std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    std::uint32_t v;
    do {
      v = static_cast<std::uint32_t>(gen_());
    } while (v >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + v % span);
  }
  /// Uniform float in [0, 1).
  float value() { return static_cast<float>(gen_() >> 8) * (1.0f / 16777216.0f); }
  /// Uniform float in [a, b).
  float range(float a, float b) { return a + (b - a) * value(); }

 private:
  std::mt19937 gen_;
};

}  // namespace engine
