// Furniture made by a loading room from its cells' prototypes, and what a
// flush and a reload bring back: cut furniture stays gone, everything else
// returns to its first place.
#include <gtest/gtest.h>

#include <memory>

#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/prototypes/CuttableObjectPrototype.h"
#include "game/building/prototypes/FlyingObjectPrototype.h"
#include "game/building/rooms/RoomLoadState.h"
#include "game/level/Tile.h"
#include "game/level/objects/BlockingObject.h"
#include "game/level/objects/CuttableObject.h"
#include "game/level/objects/FlyingObject.h"
#include "game/objects/GameSprite.h"
#include "tests/game/level/rooms/RoomFixture.h"

using vexlo::Vec2f;

namespace {

// Fills one tile cell with a table, a paper lying on it and lockers, then loads room A so that the
// room itself makes the live objects. The prototypes stay in the cell across a reload while the
// live objects are made afresh, so tests read them again through A or a prototype's instance.
class RoomFurnitureTest : public ::testing::Test, protected RoomFixture {
 protected:
  void SetUp() override {
    TileCell* cell = floor->getTileCell(1, 1);
    auto table = CuttableObjectPrototype::create(CuttableObjectPrototype::ClassRoomTable);
    // Taken before the move into the cell. It may be used only while the table is uncut, because
    // cutting removes the prototype from its cell.
    tablePrototype = table.get();
    auto paper = FlyingObjectPrototype::create(FlyingObjectPrototype::Paper, {4, 5}, tablePrototype);
    paperPrototype = paper.get();
    cell->addLevelObject(std::move(table), 1, 1);
    cell->addFlyingObject(std::move(paper), 1, 1);
    cell->addLevelObject(BlockingObjectPrototype::create(BlockingObjectPrototype::Lockers), 0, 2);
    // Loading comes last, as the room builds from what its cells hold at that moment.
    load(A);
  }
  template <class Kind>
  int count() const {
    int n = 0;
    // Adds 1 for each successful cast. Objects waiting in the recycle bin have left level.objects
    // and are not counted.
    for (const auto& o : level.objects) n += dynamic_cast<Kind*>(o.get()) != nullptr;
    return n;
  }
  void reload() {
    // Flush, empty the bin, load: pointers to live objects from before this are stale afterwards.
    A->flushRoom(&level);
    level.flushRecycleBin();
    load(A);
  }
  Vec2f ground(int x, int y) {
    return level.getTileAtCell(floor->getTileCell(1, 1), x, y)->getTileGroundPos();
  }

  CuttableObjectPrototype* tablePrototype = nullptr;
  FlyingObjectPrototype* paperPrototype = nullptr;
};

TEST_F(RoomFurnitureTest, TheRoomMakesEachKindAndKeepsItsLooseThings) {
  EXPECT_EQ(count<CuttableObject>(), 1);
  EXPECT_EQ(count<BlockingObject>(), 1);
  ASSERT_EQ(A->flyingObjects.size(), 1u);
  auto* paper = A->flyingObjects[0];
  EXPECT_EQ(paper->attachedTo, tablePrototype->instance);
  EXPECT_EQ(paper->sprite->getPosition(), ground(1, 1) + Vec2f(4, 5));
  EXPECT_NE(level.getTileAtCell(floor->getTileCell(1, 1), 0, 2)->blocking, nullptr);
}

TEST_F(RoomFurnitureTest, CutFurnitureStaysGoneAndItsPaperComesBackOnTheFloor) {
  auto* desk = dynamic_cast<CuttableObject*>(tablePrototype->instance);
  ASSERT_NE(desk, nullptr);
  desk->cut({1, 0});
  for (int i = 0; i < 180 && count<CuttableObject>() == 1; ++i) desk->sprite->update(1.0f / 60);
  EXPECT_EQ(count<CuttableObject>(), 0);

  // Kicked far away, then the room is flushed and loaded again.
  A->flyingObjects[0]->kick({1, 0});
  for (int i = 0; i < 30; ++i) A->update(1.0f / 60);
  EXPECT_NE(A->flyingObjects[0]->sprite->getPosition(), ground(1, 1) + Vec2f(4, 5));
  reload();
  EXPECT_EQ(count<CuttableObject>(), 0);
  EXPECT_EQ(count<BlockingObject>(), 1);
  ASSERT_EQ(A->flyingObjects.size(), 1u);
  EXPECT_EQ(A->flyingObjects[0]->attachedTo, nullptr);
  // The place comes from the prototype's relative position, (4, 5), so where the kick left the
  // paper is forgotten.
  EXPECT_EQ(A->flyingObjects[0]->sprite->getPosition(), ground(1, 1) + Vec2f(4, 5));
}

TEST_F(RoomFurnitureTest, UncutFurnitureComesBackWithItsThingsOnIt) {
  // Copied by value, since the old desk's sprite does not outlast the reload.
  const Vec2f deskAt = tablePrototype->instance->sprite->getPosition();
  reload();
  ASSERT_NE(tablePrototype->instance, nullptr);
  EXPECT_EQ(tablePrototype->instance->sprite->getPosition(), deskAt);
  ASSERT_EQ(A->flyingObjects.size(), 1u);
  EXPECT_EQ(A->flyingObjects[0]->attachedTo, tablePrototype->instance);
  // Counts of exactly one show that the reload replaced the old objects and did not add a second
  // set.
  EXPECT_EQ(count<CuttableObject>(), 1);
  EXPECT_EQ(count<BlockingObject>(), 1);
  EXPECT_EQ(count<FlyingObject>(), 1);
}

}  // namespace
