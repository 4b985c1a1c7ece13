#include "game/core/RunSeeds.h"

#include <chrono>

namespace vexlo {

void RunSeeds::fix(std::uint32_t seed) {
  fixed_ = seed;
  pending_.reset();
  runsDrawn_ = 0;
}

std::uint32_t RunSeeds::peekNext() {
  if (!pending_) {
    // A fixed seed, then the ones after it: a session of several runs repeats as a whole.
    pending_ = fixed_ ? (*fixed_ + runsDrawn_) & kMaxSeed : clockSeed();
    ++runsDrawn_;
  }
  return *pending_;
}

std::uint32_t RunSeeds::takeNext() {
  const std::uint32_t seed = peekNext();
  pending_.reset();
  currentDaily_ = std::move(nextDaily_);
  nextDaily_.clear();
  return seed;
}

std::uint32_t RunSeeds::clockSeed() {
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  return static_cast<std::uint32_t>(nanos) & kMaxSeed;
}

std::uint32_t RunSeeds::engineState(std::uint32_t seed) {
  const std::uint32_t state = seed % 2147483647u;
  return state == 0 ? 1u : state;
}

}  // namespace vexlo
