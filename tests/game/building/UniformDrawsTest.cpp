/*
 * Compares building_draws' integer and real draws with other ways of getting the same numbers. Two
 * engines start from one seed and draw in lockstep, so a draw that took a different number of
 * engine steps would upset later comparisons as well as its own. A separate count checks how
 * evenly a small range is covered.
 */
#include "game/building/UniformDraws.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "game/core/GameEngine.h"

namespace {

const std::pair<int, int> kRanges[] = {{0, 0},  {0, 1}, {0, 9},  {1, 16},        {2, 8},
                                       {0, 49}, {3, 7}, {-5, 5}, {0, 2147483644}};

// The engine singleton draws its integers the same way; both sources must
// agree step for step from the same state.
TEST(UniformDraws, IntegersMatchTheEngineSingleton) {
  vexlo::GameEngine* engine = vexlo::GameEngine::instance();
  for (std::uint32_t seed : {1u, 42u, 2147483646u, 123456789u}) {
    engine->getRndEng().seed(seed);
    vexlo::RandomEngine own(seed);
    for (int k = 0; k < 200; ++k) {
      for (auto [a, b] : kRanges) {
        const int mine = building_draws::uniformInt(own, a, b);
        // Both sides are compared as floats, so above 2^24 a match holds only to float precision.
        EXPECT_EQ(static_cast<float>(mine), engine->getRandom_u_i(a, b)) << a << ".." << b;
        EXPECT_GE(mine, a);
        EXPECT_LE(mine, b);
      }
    }
  }
}

#ifdef __GLIBCXX__
// With GNU's library the draws equal std::uniform_int_distribution's.
TEST(UniformDraws, IntegersMatchTheStandardDistributionOfThisLibrary) {
  vexlo::RandomEngine a(777);
  vexlo::RandomEngine b(777);
  for (int k = 0; k < 500; ++k) {
    for (auto [lo, hi] : kRanges) {
      std::uniform_int_distribution<int> dist(lo, hi);
      ASSERT_EQ(building_draws::uniformInt(a, lo, hi), dist(b));
    }
  }
}
#endif

TEST(UniformDraws, EveryValueOfASmallRangeComesOut) {
  vexlo::RandomEngine e(5);
  int seen[10] = {};
  for (int k = 0; k < 2000; ++k) ++seen[building_draws::uniformInt(e, 0, 9)];
  // 2000 draws over ten values average 200 each; 120 leaves room for chance.
  for (int v : seen) EXPECT_GT(v, 120);
}

TEST(UniformDraws, RealsAreOneStepScaledByTwoToTheMinus31) {
  vexlo::RandomEngine e(99);
  vexlo::RandomEngine twin(99);
  for (int k = 0; k < 1000; ++k) {
    const float u = building_draws::uniformReal(e);
    EXPECT_EQ(u, static_cast<float>(twin() - 1u) * 4.656613e-10f);
    EXPECT_GE(u, 0.0f);
    // The cast to float can round a value just under 2^31 up to 2^31, which scales to exactly 1,
    // so the bound is inclusive.
    EXPECT_LE(u, 1.0f);
  }
}

}  // namespace
