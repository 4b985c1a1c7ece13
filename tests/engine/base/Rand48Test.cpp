// The engine's rand48 is the C library's sequence, so a seed repeats the
// same run on every system (and the runs recorded before it replay).
#include "engine/base/Rand48.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(Rand48, FollowsThePosixFormula) {
  // srand48(0): x0 = 0x330E; x1 = 0x5DEECE66D * x0 + 11 mod 2^48, lrand48 = x >> 17.
  engine::srand48(0);
  unsigned long long x = 0x330E;
  for (int i = 0; i < 5; ++i) {
    x = (0x5DEECE66Dull * x + 11) & ((1ull << 48) - 1);
    EXPECT_EQ(engine::lrand48(), static_cast<long>(x >> 17)) << "number " << i;
  }
}

TEST(Rand48, MatchesTheCLibraryForEverySeed) {
  for (const long seed : {0L, 1L, 42L, 123456789L, 2147483647L, -1L, 0x1234567890L}) {
    engine::srand48(seed);
    ::srand48(seed);
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(engine::lrand48(), ::lrand48()) << "seed " << seed << ", number " << i;
    }
  }
}

TEST(Rand48, StaysInRangeAndReseedsToTheSameSequence) {
  engine::srand48(7);
  std::vector<long> first;
  for (int i = 0; i < 100; ++i) {
    first.push_back(engine::lrand48());
    EXPECT_GE(first.back(), 0);
    EXPECT_LT(first.back(), 1L << 31);
  }
  engine::srand48(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(engine::lrand48(), first[static_cast<std::size_t>(i)]);
}

}  // namespace
