/*
 * Checks how the player answers touches, bites, furniture and stairs, by sending touches to the
 * shared game engine and reading the label of the state she ends in. A press on her body starts a
 * drawing, and its release dashes along `slashPath`; a press elsewhere starts a run. `ActorWorld`
 * advances time in steps of 1/60 s, so frame counts stand for durations: 30 steps are half a
 * second. `PlayerTest` works without `PlayerData`; the fixtures built on it add life and sword
 * power, then furniture. The last test climbs stairs in a generated building.
 */
#include <gtest/gtest.h>

#include "game/actors/player/CardinalVector.h"
#include "game/actors/player/PlayerData.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/CuttableObjectPrototype.h"
#include "game/building/prototypes/HazardObjectPrototype.h"
#include "game/building/rooms/Room_stair.h"
#include "game/level/TileStairs.h"
#include "game/level/objects/CuttableObject.h"
#include "game/level/objects/HazardObject.h"
#include "game/level/objects/LevelObjectMaker.h"
#include "game/objects/GameSprite.h"
#include "tests/game/actors/player/ActorWorld.h"

using vexlo::Vec2f;

namespace {

// Both parts are cut to whole numbers before their sizes are compared, and a tie goes to y: (4.9,
// -4.1) becomes 4 against 4, so Down. The sign of y still comes from the exact value, which is why
// (0.9, 0.5) is Up while (0.4, 0) is None.
TEST(CardinalVectorTest, FacingFollowsTheWholePixelParts) {
  struct Case {
    Vec2f v;
    int facing;
  };
  const Case cases[] = {
      {{0, 5}, CardinalVector::Up},        {{0, -5}, CardinalVector::Down},
      {{-5, 0}, CardinalVector::Left},     {{5, 0}, CardinalVector::Right},
      {{3, 3}, CardinalVector::Up},        {{3, -3}, CardinalVector::Down},
      {{0, 0}, CardinalVector::None},      {{0.9f, 0.5f}, CardinalVector::Up},  // both parts 0, y decides
      {{0.4f, 0}, CardinalVector::None},   {{4.9f, -4.1f}, CardinalVector::Down},
      {{-10, 9.9f}, CardinalVector::Left}, {{2, 30}, CardinalVector::Up},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CardinalVector::nearestCardinalDirForVector(c.v), c.facing) << c.v.x << ", " << c.v.y;
}

// Tiles are 30 pixels wide, so the start (75, 75) is the centre of tile (2, 2), well inside room
// A.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { player = world.addPlayer(start); }

  // A stroke from her body to `to` in moves of `spacing` pixels.
  void drawTo(Vec2f to, float spacing) {
    // Pressed 10 pixels above her foot point, on her body; a press further away would start a run
    // instead.
    world.down(start + Vec2f(0, 10));
    Vec2f p = start;
    const Vec2f dir = (to - start).getNormalized();
    while (p.distance(to) > spacing) {
      p += dir * spacing;
      world.move(p);
      // The drawing can end by itself, for example at a room border, and the dash has then begun.
      // The remaining moves are not sent. The finger is never lifted here: that is left to the
      // caller.
      if (!player->isInState("drawState")) return;
    }
    world.move(to);
  }

  ActorWorld world;
  const Vec2f start{75, 75};
  Player* player = nullptr;
};

TEST_F(PlayerTest, StartsIdleFacingDownWithHerShapeAndShadow) {
  EXPECT_TRUE(player->isInState("idleState"));
  EXPECT_EQ(player->facing, 1);
  EXPECT_EQ(player->currentTile, world.level.getTileAt(start));
  ASSERT_NE(player->collisionShape, nullptr);
  EXPECT_EQ(player->collisionShape->tag, "player");
  EXPECT_EQ(player->sprite->getName(), "Girl");
  ASSERT_TRUE(player->shadow);
  EXPECT_EQ(player->shadow->getPosition(), start + Vec2f(0, -3));
}

// The run is 120 pixels, which takes 36 frames at 200 pixels per second. After 30 frames she has
// covered 100; the next ten are more than enough, and she must stop exactly on the target without
// overshooting.
TEST_F(PlayerTest, TapAwayRunsToTheFingerAt200PixelsPerSecond) {
  world.down({195, 75});
  EXPECT_TRUE(player->isInState("runningState"));
  EXPECT_EQ(player->facing, CardinalVector::Right);
  world.up({195, 75});
  world.step(30);  // half a second: 100 pixels
  EXPECT_NEAR(player->getPosition().x, 175, 1.0f);
  world.step(10);
  EXPECT_EQ(player->getPosition(), Vec2f(195, 75));
  EXPECT_TRUE(player->isInState("idleState"));
  EXPECT_EQ(player->currentTile, world.level.getTileAt({195, 75}));
}

TEST_F(PlayerTest, HeldFingerEndsTheRunInEndRunUntilItLifts) {
  world.down({105, 75});
  // The 30 pixels take 9 frames, so she has long arrived when the state is checked.
  world.step(20);
  EXPECT_TRUE(player->isInState("endRunState"));
  world.up({105, 75});
  EXPECT_TRUE(player->isInState("idleState"));
}

TEST_F(PlayerTest, RunningStopsAtTheEdgeOfTheFloor) {
  world.down({75, -100});  // below the floor: no tile there
  world.up({75, -100});
  // One second would cover 200 pixels, more than the 175 to the target. Staying at y 0 or above
  // therefore shows that the floor's edge stopped her, not a lack of time.
  world.step(60);
  EXPECT_GE(player->getPosition().y, 0.0f);
  EXPECT_TRUE(player->isInState("idleState"));
}

// The press alone enters the drawing state but adds no point, so the release has nothing to dash
// along.
TEST_F(PlayerTest, TouchOnHerReleasedWithoutMovingDrawsNothingAndReturnsToIdle) {
  world.down(start + Vec2f(0, 10));
  EXPECT_TRUE(player->isInState("drawState"));
  world.up(start + Vec2f(0, 10));
  EXPECT_TRUE(player->isInState("idleState"));
  EXPECT_TRUE(player->slashPath.empty());
  EXPECT_EQ(player->getPosition(), start);
}

TEST_F(PlayerTest, PathPointsAreSampledAtLeastFifteenPixelsApart) {
  drawTo({195, 75}, 5);
  ASSERT_TRUE(player->isInState("drawState"));
  const auto& path = player->slashPath;
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path.front(), start);
  // Starts at the second segment, because the first move adds both her position and the finger's,
  // which can be closer together. With moves of 5 pixels, a distance of exactly 15 is not enough,
  // as the comparison is strict.
  for (std::size_t i = 2; i < path.size(); ++i) EXPECT_GT(path[i - 1].distanceSquared(path[i]), 225.0f);
}

TEST_F(PlayerTest, DashGoesOnePointPerFrameInvisibleThenCoolsDown) {
  drawTo({195, 75}, 20);
  // Copied because the path belongs to her and a dash can change it, as it does when a table is
  // cut.
  const std::vector<Vec2f> path = player->slashPath;
  world.up({195, 75});
  ASSERT_TRUE(player->isInState("attackState"));
  EXPECT_FALSE(player->sprite->isVisible());
  EXPECT_EQ(player->facing, CardinalVector::Right);
  // The first point is her own position, so the first frame does not move her: a path of n points
  // takes n frames.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    world.step();
    EXPECT_EQ(player->getPosition(), path[i]) << i;
    EXPECT_TRUE(player->isInState("attackState"));
  }
  // The frame that reaches the last point also ends the dash, shows her again and updates her
  // tile.
  world.step();
  EXPECT_EQ(player->getPosition(), path.back());
  EXPECT_TRUE(player->isInState("cooldownState"));
  EXPECT_TRUE(player->sprite->isVisible());
  EXPECT_EQ(player->currentTile, world.level.getTileAt(path.back()));
  world.step(29);  // the trail drains and the 0.5 s cooldown runs
  EXPECT_TRUE(player->isInState("cooldownState"));
  // The cooldown is 30 frames; checking at 29 and 31 leaves room for rounding in the summed frame
  // times.
  world.step(2);
  EXPECT_TRUE(player->isInState("idleState"));
}

TEST_F(PlayerTest, DrawingIntoAnotherRoomEndsItAndDashesWhatWasDrawn) {
  // The moves reach x 295, still in room A, and the next one, 315, lies in room B. The dash starts
  // there with no release sent.
  drawTo({330, 75}, 20);  // room B starts at x = 300
  EXPECT_TRUE(player->isInState("attackState"));
  for (const Vec2f& p : player->slashPath) EXPECT_LT(p.x, 300.0f);
}

TEST_F(PlayerTest, TouchOnHerDuringCooldownQueuesTheNextDrawing) {
  drawTo({135, 75}, 20);
  world.up({135, 75});
  // One frame per path point brings her exactly to the end of the dash.
  world.step(static_cast<int>(player->slashPath.size()));
  ASSERT_TRUE(player->isInState("cooldownState"));
  const Vec2f here = player->getPosition();
  world.down(here + Vec2f(0, 10));
  EXPECT_TRUE(player->isInState("cooldownState"));
  // The touch is remembered in `nextState` and does not cut the cooldown short. The finger stays
  // down, so the drawing starts when the cooldown ends.
  EXPECT_EQ(player->nextState, player->drawState);
  world.step(40);
  EXPECT_TRUE(player->isInState("drawState"));
}

// The path has points near x 123, 139 and 155, and the zombie stands at 135, so the segments
// before and after 139 both touch its box. Damage counted per segment would leave less than 80
// life.
TEST_F(PlayerTest, ZombieCrossedByConsecutiveSegmentsIsHurtOnce) {
  Zombie* zombie = world.addZombie(Zombie::Normal, {135, 70});
  // Segments of 16 pixels: several cross the zombie's 10-pixel-wide body
  // box, which spans y 70..100.
  drawTo({200, 85}, 16);
  world.up({200, 85});
  world.step(static_cast<int>(player->slashPath.size()) + 1);
  EXPECT_DOUBLE_EQ(zombie->life, 80.0);
  EXPECT_TRUE(zombie->isInState("attackCooldownState"));
  EXPECT_NEAR(zombie->lastSlash.length(), 16.0f, 0.01f);
}

TEST_F(PlayerTest, BiteHurtsPushesBackAndReturnsToIdleAfterHalfASecond) {
  world.down({195, 75});
  world.step(5);
  // Read before the bite, because the bite pushes her away and this spot is kept as the return
  // position.
  const Vec2f bitten = player->getPosition();
  player->wasHitByZombie(10);
  EXPECT_TRUE(player->isInState("hitState"));
  EXPECT_FALSE(player->inputEnabled);
  EXPECT_EQ(player->returnPosition, bitten);
  world.down({10, 10});  // ignored while hit
  EXPECT_TRUE(player->isInState("hitState"));
  // The state lasts 30 frames: she is still hit after 29 and free again after two more, when input
  // is switched back on.
  world.step(29);
  EXPECT_TRUE(player->isInState("hitState"));
  world.step(2);
  EXPECT_TRUE(player->isInState("idleState"));
  EXPECT_TRUE(player->inputEnabled);
}

// A dash cannot be interrupted by a bite, unlike a run or a drawing.
TEST_F(PlayerTest, BitesAreIgnoredWhileDashing) {
  drawTo({195, 75}, 20);
  world.up({195, 75});
  ASSERT_TRUE(player->isInState("attackState"));
  player->wasHitByZombie(10);
  EXPECT_TRUE(player->isInState("attackState"));
}

TEST_F(PlayerTest, InputIsIgnoredWhileDisabled) {
  player->inputEnabled = false;
  world.down({195, 75});
  EXPECT_TRUE(player->isInState("idleState"));
}

class PlayerWithDataTest : public PlayerTest {
 protected:
  // The base set-up creates the player, so it must run before the data can be attached to her.
  void SetUp() override {
    PlayerTest::SetUp();
    data.init();
    player->playerData = &data;
  }
  std::string powerState() const {
    const vexlo::GameState* state = data.machine.getCurrentState();
    return state ? state->label : "";
  }
  PlayerData data;
};

TEST_F(PlayerWithDataTest, DefaultSwordEndsTheDrawingAtThe25thPaidPoint) {
  world.down(start + Vec2f(0, 10));
  EXPECT_EQ(powerState(), "powerActiveState");
  // Back and forth inside the room, 20 pixels a move, far more than the sword pays for.
  Vec2f p = start;
  float dir = 1;
  int moves = 0;
  while (player->isInState("drawState") && moves < 200) {
    // Turning at these limits keeps x between 15 and 275, so the drawing cannot end at the border
    // of room A, and only the sword's power is left to stop it.
    if (p.x > 260 || p.x < 20) dir = -dir;
    p += Vec2f(20 * dir, 0);
    world.move(p);
    ++moves;
  }
  EXPECT_TRUE(player->isInState("attackState"));
  // Each 20-pixel move is long enough to add a point. The first adds two free ones and 25 paid
  // ones follow, which makes 27.
  EXPECT_EQ(player->slashPath.size(), 27u);  // the two of the first move are free
  EXPECT_EQ(powerState(), "powerCooldownState");
}

// The sword becomes active at the press, not at the first point, so an empty drawing also has to
// put it into cooldown.
TEST_F(PlayerWithDataTest, ReleaseWithoutMovingStillCoolsTheSwordDown) {
  world.down(start + Vec2f(0, 10));
  world.up(start + Vec2f(0, 10));
  EXPECT_TRUE(player->isInState("idleState"));
  EXPECT_EQ(powerState(), "powerCooldownState");
}

// The touch is on her body, yet with the sword cooling down she may not draw and the same touch is
// handled as a run.
TEST_F(PlayerWithDataTest, SwordNotReadyTurnsATouchOnHerIntoARun) {
  data.machine.changeState(data.machine.getStateByLabel("powerCooldownState"));
  world.down(start + Vec2f(8, 10));
  EXPECT_TRUE(player->isInState("runningState"));
}

TEST_F(PlayerWithDataTest, BitesTakeLifeAndTheLastOneKillsHer) {
  player->wasHitByZombie(15);
  EXPECT_FLOAT_EQ(data.life, 85.0f);
  world.step(31);
  ASSERT_TRUE(player->isInState("idleState"));
  data.life = 10;
  player->wasHitByZombie(10);
  // Death comes after the hit state, not at the bite: life is already 0, but she goes through the
  // 30 frames first and then enters the dead state instead of idle.
  world.step(31);
  EXPECT_TRUE(player->isInState("deadState"));
  world.down({195, 75});
  EXPECT_TRUE(player->isInState("deadState"));
}

// The bite throws the drawn points away instead of dashing along them, and the sword still cools
// down as if it had been used.
TEST_F(PlayerWithDataTest, ABiteDuringADrawingDropsItAndCoolsTheSword) {
  drawTo({135, 75}, 20);
  ASSERT_TRUE(player->isInState("drawState"));
  player->wasHitByZombie(10);
  EXPECT_TRUE(player->isInState("hitState"));
  EXPECT_TRUE(player->slashPath.empty());
  EXPECT_EQ(powerState(), "powerCooldownState");
}

TEST_F(PlayerTest, OnlyStairsThatAreNotBlockedAreClimbed) {
  for (bool blocked : {true, false}) {
    auto* stairs = new TileStairs();
    // Takes the place of the tile at (5, 2), x 150 to 180, which lies across her way from 75 to
    // 195.
    stairs->init(5, 2, &world.level);
    stairs->room = &world.roomA;
    stairs->blocked = blocked;
    // Moving the sprite directly skips her own update, so her tile has to be set by hand before
    // the second round.
    player->sprite->setPosition(start);
    player->currentTile = world.level.getTileAt(start);
    world.down({195, 75});
    world.up({195, 75});
    // The whole run takes 36 frames, so 40 are enough to cross a blocked tile; with open stairs
    // the loop ends as soon as she enters them.
    for (int i = 0; i < 40 && !player->isInState("climbStairStateIn"); ++i) world.step();
    if (blocked) {
      EXPECT_EQ(player->getPosition(), Vec2f(195, 75));
      EXPECT_TRUE(player->isInState("idleState"));
    } else {
      EXPECT_TRUE(player->isInState("climbStairStateIn"));
      EXPECT_EQ(player->climbInTarget, Vec2f(165, 115));  // orientation 1: up the screen
      world.step(60);                                     // no floor behind these stairs: she stays
      EXPECT_TRUE(player->isInState("idleState"));
    }
  }
}

// Furniture and hazards as a room makes them: prototypes owned by a cell of
// room A, live objects at the ground position of their tile.
class PlayerFurnitureTest : public PlayerWithDataTest {
 protected:
  void SetUp() override {
    PlayerWithDataTest::SetUp();
    cell.room = &world.roomA;
  }
  template <class Prototype>
  LevelObject* place(std::unique_ptr<Prototype> owned, int col, int row) {
    // Taken before the move below empties `owned`; the object and the link back to it both need
    // the prototype afterwards.
    Prototype* prototype = owned.get();
    cell.addLevelObject(std::move(owned), 1, 1);
    LevelObject* object = LevelObjectMaker::makeFurniture(prototype);
    object->init(&world.level, world.level.getTile(col, row)->getTileGroundPos(), prototype);
    prototype->instance = object;
    return object;
  }
  TileCell cell;
};

TEST_F(PlayerFurnitureTest, RunningOntoSpikesHurtsAndPushesHerBack) {
  place(HazardObjectPrototype::create(HazardObjectPrototype::Spikes), 5, 2);
  world.down({195, 75});
  world.up({195, 75});
  // Stops in the frame of the hit, so the checks see her before the hit state has run its course.
  for (int i = 0; i < 40 && !player->isInState("hitState"); ++i) world.step();
  ASSERT_TRUE(player->isInState("hitState"));
  EXPECT_FLOAT_EQ(data.life, 90.0f);
  EXPECT_LT(player->getPosition().x, 150.0f);
  // The spikes' tile begins at x 150, so 135 is the centre of the last free tile before it.
  EXPECT_EQ(player->returnPosition, Vec2f(135, 75));
}

TEST_F(PlayerFurnitureTest, ADashStopsInFrontOfSpikesWithoutDamage) {
  place(HazardObjectPrototype::create(HazardObjectPrototype::Spikes), 5, 2);
  // The path points are 75, 95, 115, 135, 155 and so on; 155 is the first one on the spikes' tile.
  drawTo({255, 75}, 20);
  world.up({255, 75});
  for (int i = 0; i < 20 && player->isInState("attackState"); ++i) world.step();
  EXPECT_TRUE(player->isInState("hitState"));
  EXPECT_EQ(player->getPosition(), Vec2f(135, 75));  // the last point before the spikes' tile
  EXPECT_TRUE(player->sprite->isVisible());
  // Running onto the spikes costs 10 life; a dash stopped in front of them enters the same hit
  // state but costs nothing.
  EXPECT_FLOAT_EQ(data.life, 100.0f);
}

TEST_F(PlayerFurnitureTest, CuttingATableEndsTheDashAboutThirtyPixelsBehindIt) {
  auto* table = static_cast<CuttableObject*>(
      place(CuttableObjectPrototype::create(CuttableObjectPrototype::ClassRoomTable), 4, 2));
  drawTo({275, 80}, 20);
  // Counted before the release, since cutting the table shortens the path.
  const std::size_t drawn = player->slashPath.size();
  world.up({275, 80});
  for (int i = 0; i < 40 && player->isInState("attackState"); ++i) world.step();
  EXPECT_TRUE(table->isCut);
  EXPECT_TRUE(player->isInState("cooldownState"));
  EXPECT_LT(player->slashPath.size(), drawn);
  const auto& path = player->slashPath;
  // The points beyond the table are replaced by one new end point, so the last segment is at most
  // 30 pixels long. The small allowance is for rounding.
  EXPECT_LE(path[path.size() - 2].distance(path.back()), 30.0f + 1e-3f);
  EXPECT_EQ(player->getPosition(), path.back());
  EXPECT_LT(player->getPosition().x, 200.0f);
}

// Whether she can take a step of 3 pixels in any of eight directions.
bool canStepAway(const Level& level, Vec2f p) {
  // The diagonals use 2 and 2, a length of about 2.8, to stay close to 3. She counts as stuck only
  // if all eight steps are refused.
  for (const Vec2f d : {Vec2f(3, 0), Vec2f(-3, 0), Vec2f(0, 3), Vec2f(0, -3), Vec2f(2, 2), Vec2f(-2, 2),
                        Vec2f(2, -2), Vec2f(-2, -2)})
    if (level.isPositionValid(p + d)) return true;
  return false;
}

TEST_F(PlayerFurnitureTest, ADashEndingInsideARoadblockCutsIt) {
  auto* roadblock = static_cast<CuttableObject*>(
      place(CuttableObjectPrototype::create(CuttableObjectPrototype::Roadblock), 4, 2));
  // Points 75, 100, 125: the three sample points of the last segment fall
  // short of the roadblock (x 123..147); only the end lies inside it.
  drawTo({125, 75}, 25);
  // The case depends on these exact three points: with another spacing, a sample could hit the
  // roadblock before the end does.
  ASSERT_EQ(player->slashPath.size(), 3u);
  world.up({125, 75});
  for (int i = 0; i < 20 && player->isInState("attackState"); ++i) world.step();
  EXPECT_TRUE(roadblock->isCut);
  EXPECT_TRUE(world.level.isPositionValid(player->getPosition()));
  // A valid position alone is not enough: she must also be able to walk on from it.
  EXPECT_TRUE(canStepAway(world.level, player->getPosition()));
}

TEST_F(PlayerFurnitureTest, ABladeStoppedInsideAWallStepsHerBackOntoTheFloor) {
  place(CuttableObjectPrototype::create(CuttableObjectPrototype::ClassRoomTable), 3, 2);  // x 90..120
  world.level.getTile(5, 2)->blockingRects.push_back({165, 60, 15, 30});                  // a pillar
  world.down(start + Vec2f(0, 10));
  // The gaps are all wider than 15 pixels, so each move adds one point; with the start that makes
  // five.
  for (const float x : {95.0f, 145.0f, 185.0f, 215.0f}) world.move({x, 75});
  ASSERT_EQ(player->slashPath.size(), 5u);
  world.up({215, 75});
  for (int i = 0; i < 20 && player->isInState("attackState"); ++i) world.step();
  // The table is cut on the way to 145, so the blade stops 30 pixels on, at
  // 175: inside the pillar. She stands just in front of it instead.
  ASSERT_EQ(player->slashPath.back(), Vec2f(175, 75));
  // Her position and the end of the path differ here: the path keeps the blade's stop at 175,
  // while she is moved back until the floor is valid, less than 5 pixels before the pillar at 165.
  const Vec2f at = player->getPosition();
  EXPECT_TRUE(world.level.isPositionValid(at));
  EXPECT_GT(at.x, 160.0f);
  EXPECT_LT(at.x, 165.0f);
  EXPECT_TRUE(canStepAway(world.level, at));
}

// A generated building: she runs onto the up stairs of the first floor and
// comes out on the second.
class StairsWorld : public LevelContext {
 public:
  void init() override {}
  void update(float) override {}
  // The level is set up before the player exists, so both player queries must also answer without
  // her.
  Vec2f getPlayerPos() override { return player ? player->getPosition() : Vec2f(); }
  Tile* getPlayerTile() override { return player ? player->currentTile : nullptr; }
  Level level;
  Player* player = nullptr;
};

TEST(PlayerStairsTest, ClimbingUpShowsTheRoomAboveAndPlacesHerThere) {
  int climbed = 0;
  // Not every generated building offers usable stairs, so seeds without them are skipped and the
  // search ends after two climbs.
  for (int seed = 1; seed <= 12 && climbed < 2; ++seed) {
    StairsWorld world;
    world.level.init(&world, seed, 3);
    BuildingFloor* ground = world.level.building->floors[0].get();
    TileStairs* up = nullptr;
    for (const auto& room : ground->rooms) {
      if (!dynamic_cast<Room_stair*>(room.get())) continue;
      // The room is shown before the scan because the stairs are looked up among the level's live
      // tiles.
      world.level.instantShowRoom(room.get());
      for (const auto& [key, tile] : world.level.tiles) {
        auto* stairs = dynamic_cast<TileStairs*>(tile.get());
        if (stairs && stairs->room == room.get() && stairs->direction == 0 && !stairs->blocked) up = stairs;
      }
      if (up) break;
    }
    if (!up) continue;
    // Start on the walkable tile of the stair room nearest to the stairs.
    const Vec2f target = up->getTileGroundPos();
    Tile* from = nullptr;
    for (const auto& [key, tile] : world.level.tiles) {
      if (tile->room != up->room || dynamic_cast<TileStairs*>(tile.get())) continue;
      if (!world.level.isPositionValid(tile->getTileGroundPos())) continue;
      // Nearest is measured in a straight line and ignores walls, so the chosen tile may still
      // have no clear way to the stairs; such a seed is skipped further down.
      if (!from || tile->getTileGroundPos().distance(target) < from->getTileGroundPos().distance(target))
        from = tile.get();
    }
    if (!from) continue;
    world.player = new Player();
    world.player->init(&world.level, from->getTileGroundPos(), nullptr);
    EXPECT_FALSE(world.player->canEnterDrawState());  // no drawing in a stair room
    const auto touch = ActorWorld::touchAt(target);
    vexlo::GameEngine::instance()->onTouchBegan(touch);
    // Lifted at once, because a finger still held would leave her in "endRunState" instead of
    // idle.
    vexlo::GameEngine::instance()->onTouchEnded(touch);
    bool entered = false;
    // Idle alone does not end the wait, since she is also idle when she stops short of the stairs;
    // she must have entered them first. The limit is ten seconds.
    for (int i = 0; i < 600 && !(entered && world.player->isInState("idleState")); ++i) {
      world.player->update(1.0f / 60);
      entered |= world.player->isInState("climbStairStateIn");
      world.level.flushRecycleBin();
    }
    if (!entered) continue;  // a wall between the nearest tile and the stairs
    ASSERT_TRUE(world.player->isInState("idleState")) << seed;
    ASSERT_NE(world.player->arrivalRoom, nullptr) << seed;
    // Floors count from 0 and she started on `floors[0]`, so index 1 is the floor above.
    EXPECT_EQ(world.player->arrivalRoom->floor->index, 1) << seed;
    EXPECT_EQ(world.player->getPosition(), world.player->climbOutTarget) << seed;
    EXPECT_NE(world.player->currentTile, nullptr) << seed;
    EXPECT_TRUE(world.player->arrivalRoom->isLoaded()) << seed;
    // After the climb, no room of the floor she left may stay loaded.
    for (const auto& room : ground->rooms) EXPECT_TRUE(room->isUnLoaded()) << seed;
    ++climbed;
  }
  // Without this the test would pass even if every seed had been skipped.
  EXPECT_GE(climbed, 1);
}

}  // namespace
