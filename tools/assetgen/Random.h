#pragma once
// A small seeded generator (xorshift32): the art's "random" details come from
// fixed seeds, so every build draws the same pixels.
#include <cstdint>

namespace assetgen {

class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int range(int lo, int hi) { return lo + static_cast<int>(next() % std::uint32_t(hi - lo + 1)); }  // inclusive
  float unit() { return (next() >> 8) / 16777216.0f; }                                             // [0, 1)
  float signedUnit() { return unit() * 2.0f - 1.0f; }
  bool chance(float p) { return unit() < p; }

 private:
  std::uint32_t state_;
};

}  // namespace assetgen
