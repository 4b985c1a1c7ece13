// The level's tile map, point queries, objects and floor overlays.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Scheduler.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/level/Level.h"
#include "game/level/TileFloor.h"
#include "game/level/objects/LevelObject.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"

using vexlo::Vec2f;

namespace {

// Counts its own destructions through a pointer, so a test can still read the result once the
// tile's memory is gone. The counter has to outlive the tile.
struct CountedTile : TileFloor {
  explicit CountedTile(int* counter) : TileFloor("Background/Floor/TiledFloor.png"), deaths(counter) {}
  ~CountedTile() override { ++*deaths; }
  int* deaths;
};

// Same counting trick for an object stored in a building: one is placed on each floor, so the
// count tells how many floors have been freed.
struct CountedPrototype : LevelObjectPrototype {
  explicit CountedPrototype(int* counter) : deaths(counter) {}
  ~CountedPrototype() override { ++*deaths; }
  int* deaths;
};

// A level left in the middle of a frame frees its building a floor a frame,
// from the next frame on: after the level's own objects, and all of it.
TEST(LevelRelease, TheBuildingOfALevelLeftGoesAFloorAFrame) {
  // The scheduler is shared between tests. Calls left by an earlier one would run in the steps
  // below and spoil the callCount checks.
  engine::Scheduler::shared().clear();
  int deaths = 0;
  auto level = std::make_unique<Level>();
  level->init(nullptr, 5, 3);
  ASSERT_EQ(level->building->floors.size(), 3u);
  for (auto& floor : level->building->floors) {
    TileCell* cell = nullptr;
    // Slots in cells can be null, so the first one that holds a cell is taken.
    for (auto& c : floor->cells)
      if (c && !cell) cell = c.get();
    ASSERT_NE(cell, nullptr);
    // The cell takes ownership of the prototype, so its destructor runs only when the floor
    // holding it goes.
    cell->addLevelObject(std::make_unique<CountedPrototype>(&deaths), 1, 1);
  }
  // The building leaves the level at once but is not destroyed: the pointer is null, and resetting
  // the level afterwards still frees no floor.
  level->releaseBuildingLater();
  EXPECT_EQ(level->building, nullptr);
  level.reset();
  EXPECT_EQ(deaths, 0);
  // With one counted prototype per floor, deaths must equal the frame number: 1, 2, then 3. A
  // higher value would mean that several floors went in one frame.
  for (int frame = 1; frame <= 3; ++frame) {
    engine::Scheduler::shared().step(1.0f / 60.0f);
    EXPECT_EQ(deaths, frame);
  }
  // The floors are gone but one call is still pending, and it needs one more step before the
  // scheduler is empty.
  EXPECT_EQ(engine::Scheduler::shared().callCount(nullptr), 1u);
  engine::Scheduler::shared().step(1.0f / 60.0f);  // the rest of the building
  EXPECT_EQ(engine::Scheduler::shared().callCount(nullptr), 0u);
  // A level that had no building leaves nothing behind.
  Level empty;
  // This level was never initialised, so there is no building to hand over and no call may be
  // scheduled.
  empty.releaseBuildingLater();
  EXPECT_EQ(engine::Scheduler::shared().callCount(nullptr), 0u);
}

// Gives each test its own level with a single floor, and a helper that puts plain tiles on its
// map.
class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override { level.init(nullptr, 5, 1); }
  // The level owns the tile from init on, and destroys it when its key is reused or removed. The
  // returned pointer is therefore only good until then, and tests must not delete it.
  Tile* addTile(int col, int row) {
    auto* tile = new TileFloor("Background/Floor/TiledFloor.png");
    tile->init(col, row, &level);
    return tile;
  }
  Level level;
};

// Tiles are 30 units wide. For -1 the quotient is about -0.03: getTileAt rounds it down to -1,
// while getNearestTile cuts it to 0 and so lands on the origin tile.
TEST_F(LevelTest, PointQueriesFloorButNearestTileTruncates) {
  Tile* origin = addTile(0, 0);
  Tile* below = addTile(-1, -1);
  Tile* right = addTile(1, 0);
  EXPECT_EQ(level.getNearestTile({-1, -1}), origin);
  EXPECT_EQ(level.getTileAt({-1, -1}), below);
  // An edge belongs to the tile to its right or above.
  EXPECT_EQ(level.getTileAt({30, 5}), right);
  // 29.99 / 30 is just under 1, so the column is still 0; at exactly 30 it becomes 1.
  EXPECT_EQ(level.getTileAt({29.99f, 5}), origin);
  EXPECT_TRUE(level.isPositionValid({-1, -1}));
  EXPECT_FALSE(level.isPositionValid({5, 45}));  // no tile there
  EXPECT_FALSE(level.isPositionValidForAttack({5, 45}));
  // Queries on a spot without a tile answer with null instead of failing, so callers need no check
  // for a tile first.
  EXPECT_EQ(level.getPositionHazard({5, 45}), nullptr);
  EXPECT_EQ(level.getAttackData({5, 45}).cuttable, nullptr);
}

// The centre is index × 30 + 15 on each axis: column 2 gives 75, row 3 gives 105, and column -1
// gives -15.
TEST_F(LevelTest, GroundPositionIsTheTileCentre) {
  EXPECT_EQ(addTile(0, 0)->getTileGroundPos(), Vec2f(15, 15));
  EXPECT_EQ(addTile(-1, 0)->getTileGroundPos(), Vec2f(-15, 15));
  EXPECT_EQ(addTile(2, 3)->getTileGroundPos(), Vec2f(75, 105));
}

TEST_F(LevelTest, TileSpriteSitsOnTheFloorLayerBehindHigherRows) {
  Tile* low = addTile(0, 0);
  Tile* high = addTile(0, 4);
  EXPECT_EQ(low->sprite->getParent(), level.floorLayer);
  EXPECT_EQ(low->sprite->getPosition(), Vec2f(0, 0));
  EXPECT_EQ(high->sprite->getPosition(), Vec2f(0, 120));
  // The draw order is the negated row, so row 4 gets -4 and is drawn before row 0, which then
  // covers it.
  EXPECT_EQ(high->sprite->getOrder(), -4);
}

TEST_F(LevelTest, SetTileOnAnOccupiedKeyDestroysTheOldTileButKeepsItsSprite) {
  int deaths = 0;
  auto* first = new CountedTile(&deaths);
  first->init(2, 2, &level);
  // Copied before the tile is replaced, because first dangles afterwards. The shared pointer also
  // keeps the sprite alive for the lookup in the layer.
  std::shared_ptr<vexlo::GameSprite> oldSprite = first->sprite;
  const int children = level.floorLayer->childCount();
  addTile(2, 2);
  EXPECT_EQ(deaths, 1);
  EXPECT_NE(level.getTile(2, 2), nullptr);
  EXPECT_NE(level.floorLayer->getChildIndex(oldSprite), -1);
  EXPECT_EQ(level.floorLayer->childCount(), children + 1);

  level.removeTile(2, 2);
  EXPECT_EQ(level.getTile(2, 2), nullptr);
  // Only the second tile's sprite leaves the layer. The count returns to the earlier value, which
  // still includes the first tile's sprite.
  EXPECT_EQ(level.floorLayer->childCount(), children);
  level.removeTile(2, 2);  // already gone: nothing happens
}

TEST_F(LevelTest, BlockingRectanglesStopWalkersAndSlashes) {
  Tile* tile = addTile(0, 0);
  tile->blockingRects.emplace_back(-15, 0, 30, 30);  // a left wall covering x up to 15
  EXPECT_FALSE(level.isPositionValid({10, 10}));
  EXPECT_FALSE(level.isPositionValidForAttack({10, 10}));
  // Same tile, but x 20 lies right of the rectangle's edge at 15: the rectangle blocks, not the
  // whole tile.
  EXPECT_TRUE(level.isPositionValid({20, 10}));
}

TEST_F(LevelTest, RemovedObjectsLiveUntilTheRecycleBinIsFlushed) {
  struct Watched : LevelObject {
    explicit Watched(bool* flag) : gone(flag) {}
    ~Watched() override { *gone = true; }
    bool* gone;
  };
  LevelObjectPrototype prototype;
  bool gone = false;
  auto* object = new Watched(&gone);
  object->init(&level, {40, 70}, &prototype);
  // Linked by hand so that the removal has something to clear; otherwise the prototype would keep
  // pointing at an object about to be destroyed.
  prototype.instance = object;
  auto* other = new LevelObject();
  other->init(&level, {10, 10}, nullptr);
  ASSERT_EQ(level.objects.size(), 2u);
  EXPECT_EQ(object->sprite->getParent(), level.objectsLayer);
  // Objects are ordered by negated y, so one standing lower on the screen is drawn in front.
  EXPECT_EQ(object->sprite->getOrder(), -70);

  // Ownership moves from objects to recycleBin, and the sprite is detached right away. The raw
  // pointer stays valid until the flush, which is why it can still be read below.
  level.removeObject(object);
  level.removeObject(nullptr);
  EXPECT_EQ(prototype.instance, nullptr);
  EXPECT_FALSE(gone);
  ASSERT_EQ(level.objects.size(), 1u);
  EXPECT_EQ(level.objects.front().get(), other);
  EXPECT_EQ(level.recycleBin.size(), 1u);
  EXPECT_EQ(object->sprite->getParent(), nullptr);

  level.removeObject(object);  // no longer in objects: left in the bin once
  EXPECT_EQ(level.recycleBin.size(), 1u);
  level.flushRecycleBin();
  EXPECT_TRUE(gone);
  EXPECT_TRUE(level.recycleBin.empty());
}

TEST_F(LevelTest, FloorOverlaysGoWithTheirRoomInOrder) {
  Room shownA, shownB;
  shownA.shown = shownB.shown = true;
  Room* roomA = &shownA;
  Room* roomB = &shownB;
  std::vector<std::shared_ptr<vexlo::GameSprite>> sprites;
  // Rooms alternate, so indices 0 and 2 belong to A, 1 and 3 to B. Removing A's must close the
  // gaps and keep 1 before 3.
  for (Room* room : {roomA, roomB, roomA, roomB}) {
    sprites.push_back(vexlo::GameSprite::create());
    level.addFloorOverlay(sprites.back(), room);
  }
  level.setVisibleAllFloorOverlays(roomB, false);
  EXPECT_TRUE(sprites[0]->isVisible());
  EXPECT_FALSE(sprites[1]->isVisible());
  EXPECT_FALSE(sprites[3]->isVisible());

  level.removeAllFloorOverlays(roomA);
  ASSERT_EQ(level.floorOverlays.size(), 2u);
  EXPECT_EQ(level.floorOverlays[0].sprite, sprites[1]);
  EXPECT_EQ(level.floorOverlays[1].sprite, sprites[3]);
  EXPECT_EQ(sprites[0]->getParent(), nullptr);
  EXPECT_EQ(level.floorOverlayLayer->childCount(), 2);

  // Removal by sprite takes out that one entry and leaves the other overlay of the same room.
  level.removeFloorOverlay(sprites[3]);
  ASSERT_EQ(level.floorOverlays.size(), 1u);
  EXPECT_EQ(level.floorOverlays[0].sprite, sprites[1]);
}

TEST_F(LevelTest, AnOverlayAddedToARoomThatIsNotShownStartsHidden) {
  // The first room relies on shown being false by default.
  Room hidden, shown;
  shown.shown = true;
  auto shadow = vexlo::GameSprite::create();
  auto blood = vexlo::GameSprite::create();
  auto herShadow = vexlo::GameSprite::create();
  level.addFloorOverlay(shadow, &hidden);
  level.addFloorOverlay(blood, &shown);
  level.addFloorOverlay(herShadow, nullptr);  // the player's belongs to no room
  EXPECT_FALSE(shadow->isVisible());
  EXPECT_TRUE(blood->isVisible());
  EXPECT_TRUE(herShadow->isVisible());
  // Visibility is set directly on the overlays; the room's own shown flag is still false here.
  level.setVisibleAllFloorOverlays(&hidden, true);
  EXPECT_TRUE(shadow->isVisible());
}

TEST_F(LevelTest, ARemovedZombieLeavesTheZombieListAtOnce) {
  auto* first = new LevelObject();
  first->init(&level, {0, 0}, nullptr);
  auto* second = new LevelObject();
  second->init(&level, {0, 0}, nullptr);
  // The zombies' own class is not needed here: the list only holds addresses.
  level.zombies = {reinterpret_cast<Zombie*>(first), reinterpret_cast<Zombie*>(second)};
  // The object itself waits in the recycle bin, but its address must leave zombies immediately.
  level.removeObject(first);
  ASSERT_EQ(level.zombies.size(), 1u);
  EXPECT_EQ(static_cast<void*>(level.zombies[0]), static_cast<void*>(second));
  EXPECT_EQ(level.recycleBin.size(), 1u);
}

TEST_F(LevelTest, EveryZombieDeathCountsOnceWhoeverElseListens) {
  int others = 0;
  auto token = level.onZombieDeath.registerObserver([&others](Zombie*) { ++others; });
  // Null will do as the zombie, since neither the level's counting nor this observer reads it.
  level.onZombieDeath(nullptr);
  level.onZombieDeath(nullptr);
  EXPECT_EQ(level.killCount, 2);
  EXPECT_EQ(others, 2);
}

}  // namespace
