// A building generated ahead of START is the one the run would generate, and
// the run's random sources go on from where that generation leaves them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Rand48.h"
#include "game/building/Building.h"
#include "game/core/GameEngine.h"
#include "game/level/PreparedBuilding.h"
#include "tools/building/BuildingJson.h"

namespace {

std::string describe(const Building& b, int seed) {
  return BuildingJson::describe(b, seed, std::nullopt).dump();
}

// The next draws of both run sources, consuming them.
std::pair<std::uint32_t, long> nextDraws() {
  const std::uint32_t engine = vexlo::GameEngine::instance()->getRndEng()();
  return {engine, engine::lrand48()};
}

class PreparedBuildingTest : public ::testing::Test {
 protected:
  void TearDown() override { prepared_building::drop(); }
  // The sources as the menu leaves them: anything but a run's start.
  static void menuDraws() {
    vexlo::GameEngine::instance()->getRndEng().seed(99);
    engine::srand48(12345);
  }
};

TEST_F(PreparedBuildingTest, TheTakenBuildingAndTheDrawsAfterItAreThoseOfAGenerationAtStart) {
  for (const auto& [seed, floors] : {std::pair{7, 9}, std::pair{2024, 6}, std::pair{0, 7}}) {
    vexlo::GameEngine* game = vexlo::GameEngine::instance();
    // At once, as a run without a prepared building does.
    game->beginRun(static_cast<std::uint32_t>(seed));
    Building fresh;
    fresh.generate(seed, floors);
    const auto freshDraws = nextDraws();

    menuDraws();
    prepared_building::prepare(static_cast<std::uint32_t>(seed), floors);
    // Preparing leaves the menu's sources where they were.
    const auto menuAfter = nextDraws();
    menuDraws();
    EXPECT_EQ(nextDraws(), menuAfter) << "seed " << seed;

    game->beginRun(static_cast<std::uint32_t>(seed));
    std::unique_ptr<Building> taken = prepared_building::take(static_cast<std::uint32_t>(seed), floors);
    ASSERT_NE(taken, nullptr) << "seed " << seed;
    EXPECT_EQ(describe(*taken, seed), describe(fresh, seed)) << "seed " << seed;
    EXPECT_EQ(nextDraws(), freshDraws) << "seed " << seed;
  }
}

TEST_F(PreparedBuildingTest, AnotherBuildingOrSourcesNotAtTheRunsStartGetNothingAndKeepTheirDraws) {
  vexlo::GameEngine* game = vexlo::GameEngine::instance();
  struct Case {
    const char* what;
    std::uint32_t seed;
    int floors;
    bool drawAfterSeeding;
  };
  for (const Case& c : {Case{"another seed", 8, 9, false}, Case{"other floors", 7, 8, false},
                        Case{"a draw after the run's seeding", 7, 9, true}}) {
    menuDraws();
    prepared_building::prepare(7, 9);
    game->beginRun(c.seed);
    if (c.drawAfterSeeding) engine::lrand48();
    // What the sources would give without the prepared building.
    const auto engineBefore = game->getRndEng();
    const long lrandBefore = engine::lrand48();
    game->beginRun(c.seed);
    if (c.drawAfterSeeding) engine::lrand48();

    EXPECT_EQ(prepared_building::take(c.seed, c.floors), nullptr) << c.what;
    EXPECT_EQ(game->getRndEng(), engineBefore) << c.what;
    EXPECT_EQ(engine::lrand48(), lrandBefore) << c.what;
    // Whatever was kept is gone after a take.
    game->beginRun(7);
    EXPECT_EQ(prepared_building::take(7, 9), nullptr) << c.what;
  }
}

}  // namespace
