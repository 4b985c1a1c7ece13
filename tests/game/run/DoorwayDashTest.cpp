// Strokes through a side doorway of the start room of a generated building:
// however a stroke ends at the roadblock, she is left where she can step
// away, and a roadblock she ends in is cut.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "game/actors/player/Player.h"
#include "game/building/Building.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/building/rooms/RoomLoadState.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameTouch.h"
#include "game/run/GameSceneContext.h"
#include "game/gui/GuiMessageManager.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/objects/CuttableObject.h"
#include "game/objects/GameSprite.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "tests/game/run/RunStart.h"
#include "tests/game/persistence/ScratchStore.h"

using vexlo::GameEngine;
using vexlo::Vec2f;

namespace {

// Buildings of six floors, with the engine's generator seeded the same way
// for each (zombie placement draws from it); the first of them that opens in
// a room with a roadblock in a side doorway is played.
constexpr int kFirstSeed = 1;
constexpr int kLastSeed = 40;
constexpr unsigned kEngineSeed = 2;
constexpr int kFloors = 6;

struct Stroke {
  float back;    // where she stands: this far into the room from the doorway's centre
  float across;  // and this far above (+) or below (-) it
  float endX;    // where the stroke ends: this far beyond the centre
  float endY;
  float spacing;  // between the finger's moves
};

class DoorwayDash : public ::testing::Test, protected ScratchStore {
 protected:
  void SetUp() override {
    openStore("morvalen-doorway");
  }
  void TearDown() override {
    context.reset();
    scene.reset();
    closeStore();
  }

  void startRun(int seed) {
    context.reset();
    context = startTestRun(scene, seed, kFloors, kEngineSeed);
    level = context->getLevel();
    player = context->getPlayer();
    closeOpeningMessages(*context, [this](int n) { frames(n); });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      GameEngine::instance()->update(1.0f / 60);
      level->flushRecycleBin();
    }
  }
  vexlo::GameTouch touchAt(Vec2f world) const {
    vexlo::GameTouch t;
    t.location = t.previousLocation = t.startLocation = level->objectsLayer->convertToWorldCoordinates(world);
    return t;
  }
  Tile* sideDoorway() const {
    for (Tile* t : level->building->startCell->room->loadState->tiles)
      if (t->door && t->doorDir.dx != 0 && t->cuttable) return t;
    return nullptr;
  }
  bool canStepAway(Vec2f p) const {
    for (const Vec2f d : {Vec2f(3, 0), Vec2f(-3, 0), Vec2f(0, 3), Vec2f(0, -3)})
      if (level->isPositionValid(p + d)) return true;
    return false;
  }

  std::shared_ptr<vexlo::GameScene> scene;
  std::shared_ptr<GameSceneContext> context;
  Level* level = nullptr;
  Player* player = nullptr;
};

TEST_F(DoorwayDash, NoStrokeThroughASideDoorwayLeavesHerStuck) {
  const Stroke strokes[] = {
      {40, -10, 0, -5, 16}, {40, 0, 0, 0, 16},   {40, 10, 0, 12, 16},   {55, 0, 14, -12, 16},
      {55, 10, 0, 0, 16},   {55, -25, 8, 5, 28}, {55, 25, 14, -12, 28}, {75, 0, 8, 0, 16},
      {40, 0, 14, 12, 16},  {55, 0, 0, 12, 16},
  };
  int seed = kFirstSeed;
  for (; seed <= kLastSeed; ++seed) {
    startRun(seed);
    if (sideDoorway()) break;
  }
  ASSERT_LE(seed, kLastSeed) << "no building opens with a roadblock in a side doorway";
  for (const Stroke& s : strokes) {
    SCOPED_TRACE(testing::Message() << "stroke from " << s.back << ", " << s.across << " to " << s.endX
                                    << ", " << s.endY << " every " << s.spacing);
    startRun(seed);
    Tile* doorway = sideDoorway();
    ASSERT_NE(doorway, nullptr) << "building " << seed << " is not the same twice";
    const float side = static_cast<float>(doorway->doorDir.dx);
    const Vec2f centre = doorway->getTileGroundPos();
    const Vec2f from = centre + Vec2f(-side * s.back, s.across);
    const Vec2f to = centre + Vec2f(side * s.endX, s.endY);
    ASSERT_TRUE(level->isPositionValid(from));
    player->sprite->setPosition(from);
    player->currentTile = level->getTileAt(from);

    GameEngine::instance()->onTouchBegan(touchAt(from + Vec2f(0, 10)));
    const Vec2f way = (to - from).getNormalized();
    for (float d = s.spacing; d <= from.distance(to) + 0.01f; d += s.spacing)
      GameEngine::instance()->onTouchMoved(touchAt(from + way * d));
    GameEngine::instance()->onTouchEnded(touchAt(to));
    frames(40);

    const Vec2f at = player->getPosition();
    EXPECT_TRUE(level->isPositionValid(at)) << "left at " << at.x << ", " << at.y;
    EXPECT_TRUE(canStepAway(at)) << "left at " << at.x << ", " << at.y;
  }
}

// Seed 900114 opens with a roadblock in the lobby's doorway up, right above
// her start tile (the way out to the stairs): a player gets past it with
// one stroke from where she stands, drawn the way the bot draws it.
TEST_F(DoorwayDash, TheRoadblockAboveTheStartTileFallsToOneStroke) {
  startRun(900114);
  Tile* doorway = level->getTile(19, 35);
  ASSERT_NE(doorway, nullptr);
  ASSERT_NE(doorway->cuttable, nullptr);
  ASSERT_EQ(doorway->doorDir, (Tile::DoorDir{0, 1}));
  const Vec2f from = level->getTile(19, 34)->getTileGroundPos();
  player->sprite->setPosition(from);
  player->currentTile = level->getTileAt(from);
  frames(30);
  vexlo::GameTouch down;
  down.location = down.previousLocation = down.startLocation =
      player->sprite->convertToWorldCoordinates(Vec2f(0, 12));
  GameEngine::instance()->onTouchBegan(down);
  vexlo::GameTouch last = down;
  for (const float up : {14.0f, 30.0f, 46.0f}) {
    frames(1);
    vexlo::GameTouch move = touchAt(from + Vec2f(0, up));
    move.previousLocation = last.location;
    move.startLocation = down.location;
    GameEngine::instance()->onTouchMoved(move);
    last = move;
  }
  frames(1);
  GameEngine::instance()->onTouchEnded(last);
  frames(40);
  EXPECT_TRUE(doorway->cuttable->isCut);
  EXPECT_TRUE(level->isPositionValid(doorway->getTileGroundPos() + Vec2f(0, 12))) << "the doorway is open";
}

}  // namespace
