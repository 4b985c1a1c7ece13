// The bot's estimate of how soon a zombie can bite: it must never come
// later than the bite really does (the bot draws and lands by it), nor so
// much earlier that she would never dare a stroke; and a bite under way
// misses a spot out of its box.
#include <gtest/gtest.h>
#include "engine/base/Rand48.h"

#include <cstdlib>
#include <string>

#include "game/autoplay/BiteModel.h"
#include "tests/game/actors/player/ActorWorld.h"

using vexlo::Vec2f;

namespace {

// Frames until a standing girl is bitten (or the limit).
int framesToBite(ActorWorld& world, Player* player, int limit) {
  for (int frame = 1; frame <= limit; ++frame) {
    world.step();
    if (player->isInState("hitState")) return frame;
  }
  return limit + 1;
}

TEST(BiteEstimate, NeverLaterThanTheBiteAndNotFarEarlier) {
  struct Case {
    Zombie::ZombieType type;
    Vec2f offset;  // from her feet
  };
  const Case cases[] = {
      {Zombie::Normal, {0, -90}}, {Zombie::Normal, {60, 0}},   {Zombie::Normal, {-20, 10}},
      {Zombie::Fast, {0, -90}},   {Zombie::Fast, {-110, 20}},  {Zombie::Fast, {25, 0}},
      {Zombie::Strong, {0, 80}},  {Zombie::Strong, {40, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " from (" + std::to_string(c.offset.x) + ", " +
                 std::to_string(c.offset.y) + ")");
    engine::srand48(11);
    ActorWorld world;
    const Vec2f at{150, 120};
    Player* player = world.addPlayer(at);
    Zombie* zombie = world.addZombie(c.type, at + c.offset);
    world.step();  // it sees her
    const float estimate = autoplay::BiteModel::secondsToBite(world.level, zombie, at, 0.0f, false);
    const float bitten = static_cast<float>(framesToBite(world, player, 600)) / 60.0f;
    ASSERT_LT(bitten, 10.0f) << "the zombie never bit";
    EXPECT_LE(estimate, bitten + 1.0f / 60.0f);
    EXPECT_GE(estimate, bitten - 0.5f);
  }
}

TEST(BiteEstimate, ABiteUnderWayMissesASpotOutOfItsBoxAndSaysSo) {
  engine::srand48(11);
  ActorWorld world;
  const Vec2f at{150, 120};
  Player* player = world.addPlayer(at);
  Zombie* zombie = world.addZombie(Zombie::Normal, at + Vec2f(30, 0));
  for (int i = 0; i < 30 && !zombie->isInState("attackState"); ++i) world.step();
  ASSERT_TRUE(zombie->isInState("attackState"));
  EXPECT_TRUE(autoplay::BiteModel::biteReaches(zombie, at));
  const float onTheSpot = autoplay::BiteModel::secondsToBite(world.level, zombie, at, 0.0f, false);
  EXPECT_NEAR(onTheSpot, zombie->attackTimer - zombie->biteStart, 1e-4f);

  // Out of its box, her body clear of the bite, the estimate waits for the next bite ...
  const Vec2f aside = at + Vec2f(-40, 0);
  EXPECT_FALSE(autoplay::BiteModel::biteReaches(zombie, aside));
  const float there = autoplay::BiteModel::secondsToBite(world.level, zombie, aside, 0.0f, false);
  EXPECT_GT(there, zombie->attackTimer);
  // ... and indeed this bite misses her there.
  player->sprite->setPosition(aside);
  player->currentTile = world.level.getTileAt(aside);
  while (zombie->isInState("attackState")) {
    world.step();
    ASSERT_FALSE(player->isInState("hitState"));
  }
}

TEST(BiteEstimate, AZombieOfAnotherRoomOrCutOnTheWay) {
  engine::srand48(11);
  ActorWorld world;
  const Vec2f at{150, 120};
  world.addPlayer(at);
  Zombie* near = world.addZombie(Zombie::Fast, at + Vec2f(20, 0));
  Zombie* beyond = world.addZombie(Zombie::Fast, {320, 120});  // room B
  world.step();
  EXPECT_GE(autoplay::BiteModel::secondsToBite(world.level, beyond, at, 0.0f, false), 1e5f);
  // A cut makes it pause (half a second at least, for a fast one) before the wind-up.
  const float cut = autoplay::BiteModel::secondsToBite(world.level, near, at, 0.0f, true);
  EXPECT_GE(cut, near->cooldownFactor + near->attackDuration - near->biteStart - 1e-4f);
}

}  // namespace
