#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/render/TextureCache.h"
#include "game/core/GameEngine.h"

namespace {

using vexlo::GameEngine;

// The engine's states worked out by hand: x' = x * 16807 mod (2^31 - 1).
constexpr std::uint64_t kModulus = 2147483647u;
std::uint32_t nextState(std::uint32_t x) {
  return static_cast<std::uint32_t>(x * std::uint64_t{16807} % kModulus);
}

class RandomTest : public ::testing::Test {
 protected:
  GameEngine* engine = GameEngine::instance();
  void TearDown() override { GameEngine::destroyInstance(); }
};

TEST_F(RandomTest, EngineIsTheMinimalStandardGenerator) {
  engine->getRndEng().seed(1u);
  const std::uint32_t firstStates[] = {16807u, 282475249u, 1622650073u, 984943658u, 1144108930u};
  for (std::uint32_t expected : firstStates) EXPECT_EQ(engine->getRndEng()(), expected);
}

TEST_F(RandomTest, ClockSeedIsAValidState) {
  // Seeded at init: the next state is the seed times 16807, never 0.
  const std::uint32_t x = engine->getRndEng()();
  EXPECT_GE(x, 1u);
  EXPECT_LE(x, 2147483646u);
}

TEST_F(RandomTest, IntegerFormulaMatchesHandComputation) {
  // 0 .. 9: scaling = 2147483645 / 10 = 214748364, result = (x - 1) / scaling.
  engine->getRndEng().seed(1u);
  const float expected[] = {0, 1, 7, 4, 5};  // from the states 16807, 282475249, ...
  for (float e : expected) EXPECT_EQ(engine->getRandom_u_i(0, 9), e);

  // An offset range draws the same way and adds a: 10 + the same sequence.
  engine->getRndEng().seed(1u);
  for (float e : expected) EXPECT_EQ(engine->getRandom_u_i(10, 19), 10 + e);
}

TEST_F(RandomTest, IntegerDrawRejectsValuesPastTheLastFullBucket) {
  // 0 .. 2: scaling 715827881, values v >= 2147483643 are drawn again.
  // Seed 739806647 makes the next state 2147483646 (v = 2147483645), which is
  // rejected; the draw after it, 2147466840, gives 2147466839 / 715827881 = 2.
  const std::uint32_t seed = 739806647u;
  ASSERT_EQ(nextState(seed), 2147483646u);
  engine->getRndEng().seed(seed);
  EXPECT_EQ(engine->getRandom_u_i(0, 2), 2.0f);
  // Two states were consumed.
  EXPECT_EQ(engine->getRndEng()(), nextState(nextState(2147483646u)));
}

TEST_F(RandomTest, FullEngineRangeUsesTheValueDirectly) {
  engine->getRndEng().seed(1u);
  // range == 2147483645: a + (x - 1).
  EXPECT_EQ(engine->getRandom_u_i(0, 2147483645), static_cast<float>(16806));
}

TEST_F(RandomTest, SingleValueRangeAlwaysGivesThatValue) {
  engine->getRndEng().seed(739806647u);  // includes the one rejected value
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(engine->getRandom_u_i(3, 3), 3.0f);
}

TEST_F(RandomTest, ZeroOneComesOutEvenly) {
  engine->getRndEng().seed(12345u);
  int ones = 0;
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    const float v = engine->getRandom_u_i(0, 1);
    ASSERT_TRUE(v == 0.0f || v == 1.0f);
    ones += v == 1.0f;
  }
  EXPECT_NEAR(ones, n / 2, n / 100);
}

TEST_F(RandomTest, WiderThanTheEngineStaysInRange) {
  engine->getRndEng().seed(99u);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 200; ++i) {
    const float v = engine->getRandom_u_i(INT_MIN, INT_MAX);
    ASSERT_EQ(v, std::floor(v));
    sawNegative |= v < 0;
    sawPositive |= v > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST_F(RandomTest, ReversedIntegerRangeStaysBetweenTheBounds) {
  engine->getRndEng().seed(7u);
  for (int i = 0; i < 200; ++i) {
    const float v = engine->getRandom_u_i(5, 1);
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 5.0f);
  }
}

TEST_F(RandomTest, FloatFormulaMatchesHandComputation) {
  engine->getRndEng().seed(1u);
  // u = (x - 1) * 2^-31; result u * (b - a) + a.
  EXPECT_EQ(engine->getRandom_u_f(0.0f, 1.0f), std::ldexp(16806.0f, -31));
  const float u2 = std::ldexp(282475248.0f, -31);
  EXPECT_EQ(engine->getRandom_u_f(-2.0f, 6.0f), u2 * 8.0f + -2.0f);
  const float u3 = std::ldexp(static_cast<float>(1622650072u), -31);
  EXPECT_EQ(engine->getRandom_u_f(10.0f, 10.5f), u3 * 0.5f + 10.0f);
}

TEST_F(RandomTest, FloatTopStateRoundsToTheUpperBound) {
  // x - 1 = 2147483645 rounds to 2^31 as a float, so u is exactly 1.
  engine->getRndEng().seed(739806647u);
  EXPECT_EQ(engine->getRandom_u_f(2.0f, 5.0f), 5.0f);
  // The lowest state gives a.
  engine->getRndEng().seed(1407677000u);  // 1407677000 * 16807 = 1 (mod 2^31 - 1)
  EXPECT_EQ(engine->getRandom_u_f(2.0f, 5.0f), 2.0f);
}

TEST_F(RandomTest, FloatStaysInTheClosedUnitInterval) {
  for (int i = 0; i < 100000; ++i) {
    const float v = engine->getRandom_u_f(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(GameEngineSingleton, InstanceIsCreatedOnceAndForgottenWhenDestroyed) {
  GameEngine* first = GameEngine::instance();
  EXPECT_EQ(GameEngine::instance(), first);
  first->setLanguage("en-US");
  EXPECT_EQ(GameEngine::instance()->getLanguage(), "en-US");
  GameEngine::destroyInstance();
  GameEngine::destroyInstance();  // a second call has nothing to delete
  EXPECT_EQ(GameEngine::instance()->getLanguage(), "");
  GameEngine::destroyInstance();
}

TEST(GameEngineSingleton, HandsTheWholeTextureKeyBeforeTheSheetLoads) {
  GameEngine::destroyInstance();
  engine::TextureCache::shared().clearKey();
  GameEngine::instance();
  EXPECT_TRUE(engine::TextureCache::shared().hasKey());
  GameEngine::destroyInstance();
}

TEST(GameEngineSingleton, DestructorsRunningDuringDestructionReachTheDyingInstance) {
  // A context or object whose destructor asks for the singleton must not
  // make a second one while the first is being deleted.
  struct AsksOnDestruction {
    GameEngine** seen = nullptr;
    ~AsksOnDestruction() {
      if (seen) *seen = GameEngine::instance();
    }
  };
  GameEngine* seen = nullptr;
  GameEngine* game = GameEngine::instance();
  auto guard = std::make_shared<AsksOnDestruction>();
  guard->seen = &seen;
  game->launchCallback = [guard] {};
  guard.reset();                  // launchCallback holds the last share
  GameEngine::destroyInstance();  // which goes with the singleton
  EXPECT_EQ(seen, game);
  GameEngine::destroyInstance();  // a second call has nothing to delete
}

TEST(GameEngineDeathTest, CrashShowsTheMessageAndAborts) {
  EXPECT_DEATH(GameEngine::instance()->crash("the building has no floors"),
               "ERROR: the building has no floors");
}

}  // namespace
