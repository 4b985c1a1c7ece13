/*
 * Checks zombies on the small two-room floor of ActorWorld: their numbers by kind, their movement,
 * their attacks and their deaths. Most tests place a zombie, step the world in frames of 1/60 s
 * and read its state by label; others call a single method so that nothing else moves. Tiles are
 * 30 pixels wide, so room A ends at x = 300, and many of the positions are chosen around that edge
 * or around a range from the table of kinds.
 */
#include <gtest/gtest.h>
#include "engine/base/Rand48.h"

#include <cstdlib>

#include "game/actors/zombies/ZombieFast.h"
#include "game/actors/zombies/ZombieNormal.h"
#include "game/actors/zombies/ZombieStrong.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/HazardObjectPrototype.h"
#include "game/level/objects/LevelObjectMaker.h"
#include "game/objects/GameSprite.h"
#include "tests/game/actors/player/ActorWorld.h"

using vexlo::Vec2f;

namespace {

TEST(ZombieMakeTest, EachKindGetsItsNumbers) {
  struct Case {
    int type;
    const char* prefix;
    float speed;
    double life;
    int bite;
    float range;
    float chase;
    int exp;
    int gold;
    float idleFrame, walkFrame, attackFrame;
    float reach, cooldown, duration, biteStart, biteEnd, giveUp;
  };
  // Values follow the order of the fields above. In every row biteStart is larger than biteEnd, as
  // fits a timer that counts down.
  const Case cases[] = {
      {0, "ZombieA", 15, 100, 10, 35, 200, 10, 1, 0.2f, 0.2f, 0.2f, 8, 1.0f, 1.5f, 0.6f, 0.4f, 300},
      {1, "ZombieB", 60, 60, 15, 35, 200, 10, 2, 0.1f, 0.1f, 0.2f, 8, 0.5f, 0.9f, 0.4f, 0.1f, 300},
      {2, "ZombieC", 30, 300, 20, 55, 100, 20, 5, 0.2f, 0.15f, 0.2f, 15, 1.0f, 0.8f, 0.3f, 0.0f, 150},
      // unknown kinds are normal
      {7, "ZombieA", 15, 100, 10, 35, 200, 10, 1, 0.2f, 0.2f, 0.2f, 8, 1.0f, 1.5f, 0.6f, 0.4f, 300},
  };
  for (const Case& c : cases) {
    // init is not called, so no level holds the zombie and the pointer may delete it.
    std::unique_ptr<Zombie> z(Zombie::makeZombie(c.type));
    EXPECT_EQ(z->animPrefix, c.prefix) << c.type;
    EXPECT_EQ(z->speed, c.speed) << c.type;
    EXPECT_EQ(z->maxLife, c.life) << c.type;
    EXPECT_EQ(z->biteDamage, c.bite) << c.type;
    EXPECT_EQ(z->attackRange, c.range) << c.type;
    EXPECT_EQ(z->chaseRange, c.chase) << c.type;
    EXPECT_EQ(z->expValue, c.exp) << c.type;
    EXPECT_EQ(z->goldValue, c.gold) << c.type;
    EXPECT_EQ(z->idleFrameTime, c.idleFrame) << c.type;
    EXPECT_EQ(z->walkFrameTime, c.walkFrame) << c.type;
    EXPECT_EQ(z->attackFrameTime, c.attackFrame) << c.type;
    EXPECT_EQ(z->biteReach, c.reach) << c.type;
    EXPECT_EQ(z->cooldownFactor, c.cooldown) << c.type;
    EXPECT_EQ(z->attackDuration, c.duration) << c.type;
    EXPECT_EQ(z->biteStart, c.biteStart) << c.type;
    EXPECT_EQ(z->biteEnd, c.biteEnd) << c.type;
    EXPECT_EQ(z->giveUpRange, c.giveUp) << c.type;
    EXPECT_EQ(z->biteSize.x, 10.0f) << c.type;
    EXPECT_EQ(z->biteSize.y, 10.0f) << c.type;
  }
  std::unique_ptr<Zombie> strong(Zombie::makeZombie(Zombie::Strong));
  // Has to stop the test on failure, because the next line casts without a check.
  ASSERT_NE(dynamic_cast<ZombieStrong*>(strong.get()), nullptr);
  EXPECT_EQ(static_cast<ZombieStrong*>(strong.get())->slamTime, 0.3f);
  std::unique_ptr<Zombie> fast(Zombie::makeZombie(Zombie::Fast));
  EXPECT_NE(dynamic_cast<ZombieFast*>(fast.get()), nullptr);
}

class ZombieTest : public ::testing::Test {
 protected:
  // Idle times and patrols draw random numbers. Seeding before each test makes its run repeatable,
  // whichever tests ran before it.
  void SetUp() override { engine::srand48(7); }
  ActorWorld world;
};

TEST_F(ZombieTest, InitJoinsTheLevelIdleWithItsShape) {
  Zombie* z = world.addZombie(Zombie::Normal, {45, 45});
  ASSERT_EQ(world.level.zombies.size(), 1u);
  EXPECT_EQ(world.level.zombies[0], z);
  EXPECT_EQ(z->room, &world.roomA);
  EXPECT_DOUBLE_EQ(z->life, 100.0);
  EXPECT_TRUE(z->isInState("idleState"));
  EXPECT_EQ(z->collisionShape->tag, "zombie");
  EXPECT_EQ(z->sprite->getName(), "Zombie");
}

TEST_F(ZombieTest, IdlesOneToTwoSecondsThenPatrolsWithinItsRoom) {
  // About 179 pixels from the zombie, inside its chase range of 200, so only the room check keeps
  // it from chasing.
  world.playerPos = {375, 200};  // another room: ignored
  Zombie* z = world.addZombie(Zombie::Fast, {285, 45});
  // 59 frames are just under the shortest idle time of one second.
  world.step(59);
  EXPECT_TRUE(z->isInState("idleState"));
  bool patrolled = false;
  // 30 seconds, checked after every frame, starting in the last column of room A, 15 pixels from
  // the edge.
  for (int i = 0; i < 60 * 30; ++i) {
    world.step();
    patrolled |= z->isInState("patrolState");
    ASSERT_EQ(world.level.getTileAt(z->getPosition())->room, &world.roomA);
    ASSERT_FALSE(z->isInState("chaseState"));
  }
  EXPECT_TRUE(patrolled);
}

TEST_F(ZombieTest, SetPositionNeverLeavesTheRoomAndSlidesAlongTheEdge) {
  Zombie* z = world.addZombie(Zombie::Normal, {295, 45});
  // The blocked step has no y part to slide along, so nothing moves and the result is false.
  EXPECT_FALSE(z->setPosition({305, 45}));  // room B
  EXPECT_EQ(z->getPosition(), Vec2f(295, 45));
  EXPECT_TRUE(z->setPosition({298, 50}));
  EXPECT_EQ(z->getPosition(), Vec2f(298, 50));
  z->setPosition({5, 5});
  // A step off the floor may be refused or become a slide along x. Both are accepted as long as y
  // stays on the floor.
  EXPECT_TRUE(z->setPosition({4, -3}) == false || z->getPosition().y >= 0);
  EXPECT_GE(z->getPosition().y, 0.0f);
}

TEST_F(ZombieTest, NeverStepsOnAHazard) {
  TileCell cell;
  cell.room = &world.roomA;
  auto owned = HazardObjectPrototype::create(HazardObjectPrototype::Goo);
  // Taken before the move below hands the prototype to the cell; owned is not to be used after
  // that.
  HazardObjectPrototype* goo = owned.get();
  cell.addLevelObject(std::move(owned), 1, 1);
  LevelObject* object = LevelObjectMaker::makeFurniture(goo);
  // Tile (3, 1) covers x 90..120 and y 30..60, so a zombie at (75, 45) stands just to its left.
  object->init(&world.level, world.level.getTile(3, 1)->getTileGroundPos(), goo);
  Zombie* z = world.addZombie(Zombie::Normal, {75, 45});
  EXPECT_FALSE(z->isPositionValid({100, 45}));
  z->setPosition({100, 45});  // the slide along y is no move at all
  EXPECT_EQ(z->getPosition(), Vec2f(75, 45));
  // The x part is blocked by the goo and the y part is free, so the zombie ends at (75, 50).
  z->setPosition({100, 50});
  EXPECT_EQ(z->getPosition(), Vec2f(75, 50));
  // The player waits beyond the goo: the chase pushes into it and stops in front.
  world.playerPos = {130, 45};
  // Four seconds at speed 15 allow 60 pixels, and only 15 are needed to reach the goo at x = 90.
  // The attack range of 35 would not stop it before x = 95, so the goo must.
  world.step(240);
  EXPECT_LT(z->getPosition().x, 90.0f);
  // The cell is a local and goes before the fixture's world. The object was built from its
  // prototype, so it is removed and the bin flushed while the prototype still exists.
  world.level.removeObject(object);
  world.level.flushRecycleBin();
}

TEST_F(ZombieTest, EveryHitRestartsTheCooldownSoItNeverBites) {
  Player* player = world.addPlayer({150, 60});
  // 20 pixels from her, well inside the attack range of 35, so only the cooldown holds the bite
  // back.
  Zombie* z = world.addZombie(Zombie::Normal, {150, 40});
  // Four hits of 20 leave 20 of its 100 life, so it survives the loop.
  for (int i = 0; i < 4; ++i) {
    z->applyDamage(20.0, {140, 50}, {20, 0});
    EXPECT_GE(z->cooldownTimer, 1.0f);
    world.step(50);  // less than the shortest cooldown
    EXPECT_TRUE(z->isInState("attackCooldownState"));
  }
  EXPECT_FALSE(player->isInState("hitState"));
}

TEST_F(ZombieTest, ChasesAPlayerInRangeAndBitesHer) {
  Player* player = world.addPlayer({150, 120});
  Zombie* z = world.addZombie(Zombie::Fast, {150, 30});
  world.step();
  EXPECT_TRUE(z->isInState("chaseState"));
  bool attacked = false;
  // Stops at the first frame that shows the hit. She starts 90 pixels away; at speed 60 the zombie
  // is within its range of 35 in about a second, and the loop allows two.
  for (int i = 0; i < 120 && !player->isInState("hitState"); ++i) {
    world.step();
    attacked |= z->isInState("attackState");
  }
  EXPECT_TRUE(attacked);
  EXPECT_TRUE(player->isInState("hitState"));
  // The attack range of 35 with one pixel to spare.
  EXPECT_LT(z->getPosition().distance(player->getPosition()), 36.0f);
}

TEST_F(ZombieTest, APlayerInAnotherRoomIsIgnoredEvenWhenClose) {
  // Only 20 pixels apart, but on either side of the edge at x = 300. The room check overrides
  // distance in all three answers, so a chase ends once she changes rooms.
  world.addPlayer({310, 45});
  Zombie* z = world.addZombie(Zombie::Normal, {290, 45});
  EXPECT_FALSE(z->isPlayerWithinChaseThreshold());
  EXPECT_FALSE(z->isPlayerWithinAttackThreshold());
  EXPECT_TRUE(z->isPlayerOutsideGiveUpThreshold());
}

TEST_F(ZombieTest, HitsRestartTheCooldownAndFiveKillANormalOne) {
  Zombie* z = world.addZombie(Zombie::Normal, {45, 45});
  int deaths = 0;
  Zombie* reported = nullptr;
  // The counters are declared before the token, so they outlive the observer that refers to them.
  auto token = world.level.onZombieDeath.registerObserver([&](Zombie* dead) {
    ++deaths;
    reported = dead;
  });
  int cleared = 0;
  auto clearedToken = world.roomA.onCleared.registerObserver([&] { ++cleared; });
  for (int i = 0; i < 4; ++i) {
    z->applyDamage(20.0, {30, 50}, {30, 0});
    EXPECT_TRUE(z->isInState("attackCooldownState"));
  }
  EXPECT_DOUBLE_EQ(z->life, 20.0);
  EXPECT_EQ(deaths, 0);
  z->applyDamage(20.0, {30, 50}, {30, 0});
  // Reported by the killing blow itself, before any frame has run.
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(reported, z);
  // Further slashes on the body change nothing but the record of the hit.
  z->applyDamage(20.0, {10, 10}, {0, 30});
  EXPECT_EQ(deaths, 1);
  // Ten seconds, enough for the body to leave the level. The room reports itself cleared during
  // this time and not at the blow, and z must not be used afterwards.
  world.step(600);
  EXPECT_TRUE(world.level.zombies.empty());
  EXPECT_EQ(cleared, 1);
}

TEST_F(ZombieTest, TheRoomIsClearedOnlyByItsLastZombie) {
  Zombie* a = world.addZombie(Zombie::Fast, {45, 45});
  world.addZombie(Zombie::Fast, {225, 200});
  int cleared = 0;
  auto token = world.roomA.onCleared.registerObserver([&] { ++cleared; });
  // A fast zombie has 60 life, so three hits of 20 kill it.
  for (int i = 0; i < 3; ++i) a->applyDamage(20.0, {30, 50}, {30, 0});
  world.step(600);
  EXPECT_EQ(world.level.zombies.size(), 1u);
  EXPECT_EQ(cleared, 0);
}

TEST_F(ZombieTest, StrongZombieEnragesBelowThirtyPercent) {
  auto* z = static_cast<ZombieStrong*>(world.addZombie(Zombie::Strong, {45, 45}));
  // 300 - 10 x 20 = 100, still above the limit of 90, which is 30 percent of 300.
  for (int i = 0; i < 10; ++i) z->applyDamage(20.0, {30, 50}, {30, 0});
  EXPECT_DOUBLE_EQ(z->life, 100.0);
  EXPECT_FALSE(z->enraged);
  z->applyDamage(20.0, {30, 50}, {30, 0});  // 80 left: below 90
  EXPECT_TRUE(z->enraged);
  EXPECT_EQ(z->animPrefix, "ZombieC_alt");
  // Speed, chase range and give-up range double from 30, 100 and 150, while the cooldown factor
  // falls from 1 to a quarter.
  EXPECT_FLOAT_EQ(z->speed, 60);
  EXPECT_FLOAT_EQ(z->chaseRange, 200);
  EXPECT_FLOAT_EQ(z->giveUpRange, 300);
  EXPECT_FLOAT_EQ(z->cooldownFactor, 0.25f);
  // Enraging a second time would double the speed again, to 120.
  z->applyDamage(20.0, {30, 50}, {30, 0});  // enrages once
  EXPECT_FLOAT_EQ(z->speed, 60);
}

TEST_F(ZombieTest, StrongZombieSlamsOncePerAttack) {
  // 45 pixels away, inside the strong zombie's attack range of 55.
  world.addPlayer({150, 90});
  auto* z = static_cast<ZombieStrong*>(world.addZombie(Zombie::Strong, {150, 45}));
  world.step(2);  // idle sees her, the chase finds her within reach
  ASSERT_TRUE(z->isInState("attackState"));
  EXPECT_FALSE(z->slamDone);
  // The slam is due 0.5 s into the attack, at frame 30. Checking after 29 and again after 31
  // frames brackets it without depending on the exact frame.
  world.step(29);  // 0.8 s attack: 0.3 s still to go
  EXPECT_FALSE(z->slamDone);
  world.step(2);
  EXPECT_TRUE(z->slamDone);
  // 51 frames in all, or 0.85 s, so the 0.8 s attack is over.
  world.step(20);
  EXPECT_TRUE(z->isInState("attackCooldownState"));
}

TEST_F(ZombieTest, SeparationPointsAwayFromCrowdingNeighbours) {
  Zombie* z = world.addZombie(Zombie::Normal, {100, 100});
  world.addZombie(Zombie::Normal, {110, 100});
  // Called directly, without stepping the world, so that no zombie moves and the distances stay
  // exact.
  z->separation(1.0f / 60);
  EXPECT_FLOAT_EQ(z->separationMagnitude, 2.0f);  // radius 20 / distance 10
  EXPECT_FLOAT_EQ(z->separationDir.x, -1.0f);
  // 50 pixels away. If it counted, the magnitude would no longer be 2.
  world.addZombie(Zombie::Normal, {150, 100});  // beyond the radius
  z->separation(1.0f / 60);
  EXPECT_FLOAT_EQ(z->separationMagnitude, 2.0f);
}

TEST_F(ZombieTest, AZombieNoLongerCrowdedIsPushedApartNoMore) {
  // The push turns the chase target about the world's origin: left over from
  // a crowd long gone it sent a lone zombie a hundred pixels and more wide
  // of her, into a wall it then pressed against for good.
  Zombie* z = world.addZombie(Zombie::Normal, {100, 100});
  Zombie* other = world.addZombie(Zombie::Normal, {110, 100});
  z->separation(1.0f / 60);
  // There has to be a push first, or the zeros below would not show that it is cleared.
  ASSERT_FLOAT_EQ(z->separationMagnitude, 2.0f);
  // Placed through the sprite, without the room and hazard checks of the zombie's own setPosition.
  other->sprite->setPosition(vexlo::Vec2f(200, 100));
  z->separation(1.0f / 60);
  EXPECT_EQ(z->separationMagnitude, 0.0f);
  // Back at the crowding distance, so that only its death can explain the missing push: a dying
  // neighbour no longer counts.
  other->sprite->setPosition(vexlo::Vec2f(110, 100));
  other->machine.changeState(other->deathState);
  z->separation(1.0f / 60);
  EXPECT_EQ(z->separationMagnitude, 0.0f);
}

}  // namespace
