/*
 * Steps a 48-bit linear congruential generator held in one process-wide state, which the other
 * functions seed, read or replace.
 */
#include "engine/base/Rand48.h"

#include <cstdint>

namespace engine {
namespace {
constexpr std::uint64_t kMask = (std::uint64_t(1) << 48) - 1;
constexpr std::uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr std::uint64_t kIncrement = 0xB;
// The state srand48(0) leaves, as the C library starts.
std::uint64_t gState = 0x330E;
}  // namespace

unsigned long long rand48SeededState(long seed) {
  // The seed's low 32 bits sit above 0x330E: seed 1 gives 0x1330E.
  return ((static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 16) | 0x330E) & kMask;
}

void srand48(long seed) {
  gState = rand48SeededState(seed);
}

unsigned long long rand48State() {
  return gState;
}

void setRand48State(unsigned long long state) {
  gState = state & kMask;
}

long lrand48() {
  gState = (kMultiplier * gState + kIncrement) & kMask;
  // Dropping 17 of 48 bits leaves 31, so the result is never negative.
  return static_cast<long>(gState >> 17);
}

}  // namespace engine
