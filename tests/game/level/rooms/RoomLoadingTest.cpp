// Rooms loading into the level a step at a time, showing, hiding, the
// delayed hide, flushing, and the door tiles that drive them.
#include <gtest/gtest.h>

#include "game/building/prototypes/CuttableObjectPrototype.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "game/building/rooms/RoomLoadState.h"
#include "game/level/LevelContext.h"
#include "game/level/Tile.h"
#include "game/level/decorators/RoomDecorator.h"
#include "game/level/decorators/WallpaperDecorator.h"
#include "game/level/objects/LevelObject.h"
#include "game/objects/GameSprite.h"
#include "tests/game/level/rooms/RoomFixture.h"

namespace {

class RoomLoadingTest : public ::testing::Test, protected RoomFixture {
 protected:
  bool allTilesVisible(Room* room, bool visible) {
    for (Tile* tile : room->loadState->tiles)
      if (tile->sprite->isVisible() != visible) return false;
    return !room->loadState->tiles.empty();
  }
  int overlaysOf(Room* room) {
    int n = 0;
    for (const auto& o : level.floorOverlays) n += o.room == room;
    return n;
  }
};

TEST_F(RoomLoadingTest, StepsRunInOrderAndLeaveTheRoomLoadedButHidden) {
  std::vector<int> steps;
  while (!A->isLoaded() && steps.size() < 500) steps.push_back(A->preloadStep(&level));
  ASSERT_TRUE(A->isLoaded());
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  // Each call returns the step it leaves the room in: one call per tile
  // (18) and per cell (2), after the call that entered the step.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 2), 1 + 18);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 4), 1 + 2);
  EXPECT_GT(std::count(steps.begin(), steps.end(), 6), 10);  // one decoration per step
  EXPECT_EQ(A->loadState->tiles.size(), 18u);
  EXPECT_EQ(level.tiles.size(), 18u);
  EXPECT_TRUE(allTilesVisible(A, false));
  for (const auto& object : level.objects) EXPECT_FALSE(object->sprite->isVisible());
  for (const auto& tile : A->loadState->tiles) EXPECT_EQ(tile->room, A);
  // Shadow strips where a cell's side has no cell of the room: the left
  // column and the right column (C is another room), three tiles each.
  EXPECT_EQ(overlaysOf(A), 6);
  for (const auto& o : level.floorOverlays) EXPECT_FALSE(o.sprite->isVisible());
  A->preloadStep(&level);  // loaded: nothing more happens
  EXPECT_EQ(level.tiles.size(), 18u);
}

TEST_F(RoomLoadingTest, DoorTilesKnowTheirDoorDirectionAndTheRoomBeyond) {
  load(A);
  Tile* top = level.getTile(4, 5);    // cell (1,1), sub-position (1,2)
  Tile* right = level.getTile(8, 4);  // cell (2,1), sub-position (2,1)
  ASSERT_TRUE(top && right);
  EXPECT_EQ(top->doorDir, (Tile::DoorDir{0, 1}));
  EXPECT_EQ(top->doorRoom, B);
  EXPECT_EQ(right->doorDir, (Tile::DoorDir{1, 0}));
  EXPECT_EQ(right->doorRoom, C);
  EXPECT_NE(top->door, nullptr);
  EXPECT_EQ(level.getTile(3, 3)->door, nullptr);
  EXPECT_EQ(A->getConnectedRooms(), (std::vector<Room*>{B, C}));
}

TEST_F(RoomLoadingTest, ShowAndHideChangeOnlyVisibility) {
  load(A);
  const std::size_t objects = level.objects.size();
  A->showRoom(&level);
  EXPECT_TRUE(allTilesVisible(A, true));
  for (const auto& o : level.floorOverlays) EXPECT_TRUE(o.sprite->isVisible());
  for (const auto& object : level.objects) EXPECT_TRUE(object->sprite->isVisible());
  A->hideRoom(&level);
  EXPECT_TRUE(allTilesVisible(A, false));
  for (const auto& object : level.objects) EXPECT_FALSE(object->sprite->isVisible());
  EXPECT_EQ(level.objects.size(), objects);
  EXPECT_TRUE(A->isLoaded());
}

TEST_F(RoomLoadingTest, ARoomLoadedNextDoorKeepsItsFurnitureShadowsHiddenUntilShown) {
  floor->getTileCell(1, 2)->addLevelObject(
      CuttableObjectPrototype::create(CuttableObjectPrototype::ClassRoomTable), 1, 1);
  level.instantShowRoom(A);
  load(B);  // next door, loaded but not shown
  LevelObject* table = floor->getTileCell(1, 2)->objects[0]->instance;
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->shadow);
  EXPECT_FALSE(table->sprite->isVisible());
  EXPECT_FALSE(table->shadow->isVisible());
  for (const auto& o : level.floorOverlays) {
    if (o.room != B) continue;
    EXPECT_FALSE(o.sprite->isVisible());
  }
  B->showRoom(&level);
  EXPECT_TRUE(table->shadow->isVisible());
  B->hideRoom(&level);
  EXPECT_FALSE(table->shadow->isVisible());
}

TEST_F(RoomLoadingTest, ADelayedHideIsCancelledByTheNextShow) {
  level.instantShowRoom(B);
  B->hideRoomWithTimer(&level);
  B->update(0.3f);
  EXPECT_TRUE(allTilesVisible(B, true));
  B->showRoom(&level);
  B->update(0.5f);
  EXPECT_TRUE(allTilesVisible(B, true));
  EXPECT_FALSE(B->hideTimerActive);

  B->hideRoomWithTimer(&level);
  B->update(0.25f);
  B->update(0.25f);
  EXPECT_TRUE(allTilesVisible(B, false));
  EXPECT_FALSE(B->hideTimerActive);
}

TEST_F(RoomLoadingTest, FlushingMidLoadFinishesTheLoadThenRemovesEverything) {
  for (int i = 0; i < 5; ++i) A->preloadStep(&level);
  ASSERT_FALSE(A->isLoaded());
  A->hideRoomWithTimer(&level);
  A->flushRoom(&level);
  EXPECT_TRUE(A->isUnLoaded());
  EXPECT_FALSE(A->hideTimerActive);
  EXPECT_TRUE(level.tiles.empty());
  EXPECT_TRUE(level.objects.empty());
  EXPECT_TRUE(level.floorOverlays.empty());
  EXPECT_EQ(level.floorLayer->childCount(), 0);
  EXPECT_EQ(level.objectsLayer->childCount(), 0);
  EXPECT_EQ(level.floorOverlayLayer->childCount(), 0);
  // The decorations were made, then moved to the recycle bin.
  EXPECT_FALSE(level.recycleBin.empty());
}

TEST_F(RoomLoadingTest, ReloadingAfterAFlushMakesTheSameThingsOnce) {
  load(A);
  const std::size_t objects = level.objects.size();
  const std::size_t overlays = level.floorOverlays.size();
  std::vector<vexlo::Vec2f> positions;
  for (const auto& o : level.objects) positions.push_back(o->sprite->getPosition());
  A->flushRoom(&level);
  level.flushRecycleBin();
  load(A);
  ASSERT_EQ(level.objects.size(), objects);
  EXPECT_EQ(level.floorOverlays.size(), overlays);
  EXPECT_EQ(level.tiles.size(), 18u);
  for (std::size_t i = 0; i < objects; ++i) EXPECT_EQ(level.objects[i]->sprite->getPosition(), positions[i]);
}

TEST_F(RoomLoadingTest, WalkingThroughATopDoorShowsTheRoomBeyondAndHidesTheBackWall) {
  level.instantShowRoom(A);
  load(C);
  load(D);
  int hidden = 0, shown = 0, left = 0, enteredB = 0;
  auto t1 = A->onBackWallHidden.registerObserver([&] { ++hidden; });
  auto t2 = A->onBackWallShown.registerObserver([&] { ++shown; });
  auto t3 = A->onPlayerLeaveRoom.registerObserver([&] { ++left; });
  auto t4 = B->onPlayerEnterRoom.registerObserver([&] { ++enteredB; });
  Tile* inside = level.getTile(4, 4);
  Tile* doorway = level.getTile(4, 5);

  // From inside A onto its door tile: B loads and shows at once.
  inside->onPlayerExit(doorway);
  doorway->onPlayerEnter(inside);
  EXPECT_TRUE(B->isLoaded());
  EXPECT_TRUE(allTilesVisible(B, true));
  EXPECT_EQ(hidden, 1);

  // Back into A: B hides half a second later, the back wall comes back.
  doorway->onPlayerExit(inside);
  inside->onPlayerEnter(doorway);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(B->hideTimerActive);
  EXPECT_TRUE(allTilesVisible(B, true));

  // Onto the door tile again and on into B: the pending hide is cancelled,
  // and D, which is not next to B, is flushed; A and C stay.
  inside->onPlayerExit(doorway);
  doorway->onPlayerEnter(inside);
  EXPECT_FALSE(B->hideTimerActive);
  Tile* beyond = level.getTile(4, 6);
  ASSERT_NE(beyond, nullptr);
  ASSERT_EQ(beyond->room, B);
  doorway->onPlayerExit(beyond);
  beyond->onPlayerEnter(doorway);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(enteredB, 1);
  EXPECT_TRUE(D->isUnLoaded());
  EXPECT_TRUE(C->isUnLoaded());  // C is next to A, not to B
  EXPECT_TRUE(A->isLoaded());
  EXPECT_TRUE(B->isLoaded());
}

TEST_F(RoomLoadingTest, ABottomDoorHidesTheBackWallOfTheRoomBelowAndSteppingBackArmsTheLockdown) {
  level.instantShowRoom(B);
  int hiddenA = 0, hiddenB = 0, lockdowns = 0;
  auto t1 = A->onBackWallHidden.registerObserver([&] { ++hiddenA; });
  auto t2 = B->onBackWallHidden.registerObserver([&] { ++hiddenB; });
  auto t3 = B->onLockdownTrigger.registerObserver([&] { ++lockdowns; });
  B->lockdownArmed = true;
  Tile* inside = level.getTile(4, 7);
  Tile* doorway = level.getTile(4, 6);  // B's door, in its bottom edge
  ASSERT_EQ(doorway->doorDir, (Tile::DoorDir{0, -1}));
  doorway->onPlayerEnter(inside);
  EXPECT_TRUE(A->isLoaded());
  EXPECT_EQ(hiddenA, 1);  // A's back wall would stand between her and A
  EXPECT_EQ(hiddenB, 0);
  for (LevelObject* piece : A->decorator->wallpaperDecorator->backDecorations)
    EXPECT_FALSE(piece->sprite->isVisible());
  doorway->onPlayerExit(inside);
  EXPECT_EQ(lockdowns, 1);
  EXPECT_TRUE(A->hideTimerActive);
}

TEST_F(RoomLoadingTest, ADashFromOneDoorwayOfAnArmedRoomOntoAnotherLocksItOnlyOnceSheStepsIntoTheRoom) {
  // The lockdown puts goo on every doorway: landing on one as it fires would
  // leave her standing in goo, unable to run or dash off it.
  level.instantShowRoom(A);
  int lockdowns = 0;
  auto token = A->onLockdownTrigger.registerObserver([&] { ++lockdowns; });
  A->lockdownArmed = true;
  Tile* top = level.getTile(4, 5);    // A's door to B
  Tile* right = level.getTile(8, 4);  // A's door to C
  Tile* inside = level.getTile(7, 4);
  ASSERT_TRUE(top && top->door && right && right->door && inside && !inside->door);
  top->onPlayerExit(right);
  right->onPlayerEnter(top);
  EXPECT_EQ(lockdowns, 0);
  right->onPlayerExit(inside);
  inside->onPlayerEnter(right);
  EXPECT_EQ(lockdowns, 1);
}

TEST_F(RoomLoadingTest, LevelUpdateLoadsTheNeighboursOfThePlayersRoomAStepAFrame) {
  struct Context : LevelContext {
    void init() override {}
    void update(float) override {}
    vexlo::Vec2f getPlayerPos() override { return tile ? tile->getTileGroundPos() : vexlo::Vec2f(); }
    Tile* getPlayerTile() override { return tile; }
    Tile* tile = nullptr;
  } context;
  level.context = &context;
  level.instantShowRoom(A);
  context.tile = level.getTile(4, 4);
  level.update(0.016f);
  EXPECT_EQ(B->loadState->step, 1);
  EXPECT_EQ(C->loadState->step, 1);
  EXPECT_TRUE(D->isUnLoaded());
  for (int i = 0; i < 200; ++i) level.update(0.016f);
  EXPECT_TRUE(B->isLoaded());
  EXPECT_TRUE(C->isLoaded());
  EXPECT_TRUE(D->isUnLoaded());
  EXPECT_TRUE(allTilesVisible(B, false));
  level.context = nullptr;
}

TEST_F(RoomLoadingTest, PrototypesBecomeHiddenLiveObjectsThatComeBackAfterAFlush) {
  TileCell* cell = floor->getTileCell(2, 1);
  cell->addLevelObject(std::make_unique<ZombiePrototype>(1), 2, 0);
  cell->addLevelObject(std::make_unique<ZombiePrototype>(0), 0, 1);
  LevelObjectPrototype* zombie = cell->objects[0].get();
  int made = 0;
  level.makeLiveObject = [&made](LevelObjectPrototype* p) -> LevelObject* {
    auto* z = dynamic_cast<ZombiePrototype*>(p);
    if (!z || z->zombieType != 1) return nullptr;  // only one kind is known here
    ++made;
    return new LevelObject();
  };
  load(A);
  ASSERT_NE(zombie->instance, nullptr);
  EXPECT_EQ(cell->objects[1]->instance, nullptr);
  EXPECT_EQ(A->loadState->loadedObjects, (std::vector<LevelObjectPrototype*>{zombie}));
  EXPECT_EQ(zombie->instance->sprite->getPosition(), vexlo::Vec2f(8 * 30 + 15, 3 * 30 + 15));
  EXPECT_EQ(zombie->instance->prototype, zombie);
  EXPECT_FALSE(zombie->instance->active);
  EXPECT_FALSE(zombie->instance->sprite->isVisible());
  A->showRoom(&level);
  EXPECT_TRUE(zombie->instance->active);
  EXPECT_TRUE(zombie->instance->sprite->isVisible());

  LevelObject* first = zombie->instance;
  A->flushRoom(&level);
  EXPECT_EQ(zombie->instance, nullptr);
  ASSERT_FALSE(level.recycleBin.empty());
  EXPECT_NE(std::find_if(level.recycleBin.begin(), level.recycleBin.end(),
                         [first](const auto& o) { return o.get() == first; }),
            level.recycleBin.end());
  level.flushRecycleBin();
  load(A);
  EXPECT_NE(zombie->instance, nullptr);
  EXPECT_EQ(made, 2);
  level.makeLiveObject = nullptr;
}

TEST_F(RoomLoadingTest, FlushAllRoomsInFloorEmptiesTheLevel) {
  level.instantShowRoom(A);
  load(B);
  level.flushAllRoomsInFloor(floor);
  EXPECT_TRUE(A->isUnLoaded());
  EXPECT_TRUE(B->isUnLoaded());
  EXPECT_TRUE(level.tiles.empty());
}

}  // namespace
