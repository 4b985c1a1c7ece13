#pragma once
// The two kinds of draw that generation makes from the building's own
// minimal-standard engine. Written out rather than left to
// std::uniform_int_distribution so that a seed lays out the same building
// with every standard library (the golden dumps rely on it).
#include <cstdint>

#include "game/core/RandomEngine.h"

namespace building_draws {

// Uniform integer in [a, b], both ends included. Values of the engine are
// taken as x - 1 (0 .. 2147483645), scaled down, and redrawn when they fall
// in the uneven tail. Requires b - a < 2147483645.
inline int uniformInt(vexlo::RandomEngine& engine, int a, int b) {
  constexpr std::uint64_t engineRange = 2147483645u;  // max - min of the engine
  const std::uint64_t range = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a);
  if (range >= engineRange) {
    return a + static_cast<int>(engine() - 1u);
  }
  const std::uint64_t buckets = range + 1;
  const std::uint64_t scaling = engineRange / buckets;
  const std::uint64_t past = buckets * scaling;
  std::uint64_t v;
  do {
    v = engine() - 1u;
  } while (v >= past);
  return a + static_cast<int>(v / scaling);
}

// (x - 1) / 2^31 in single precision, from one step of the engine. The
// conversion to float rounds, so the topmost few values give 1.0.
inline float uniformReal(vexlo::RandomEngine& engine) {
  return static_cast<float>(engine() - 1u) * 4.656613e-10f;
}

}  // namespace building_draws
