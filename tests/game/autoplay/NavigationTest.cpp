// The bot's way through a generated building: the route's distance field
// over the cells reaches exactly the rooms a player can walk to from the
// target, grows by one a step, and is made again once a door is found shut.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>

#include "game/autoplay/Navigation.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "tests/game/building/BuildingTestSupport.h"

namespace {

struct Generated {
  int seed;
  int floors;
};

class RouteField : public ::testing::TestWithParam<Generated> {
 protected:
  void SetUp() override { building.generate(GetParam().seed, GetParam().floors); }
  // Every cell the field reaches, with its distance.
  template <class Visit>
  void eachCell(const autoplay::CellField& field, Visit visit) const {
    for (const auto& floor : building.floors)
      for (int row = 0; row < floor->height; ++row)
        for (int col = 0; col < floor->width; ++col) {
          const TileCell* cell = floor->getTileCell(col, row);
          if (cell && cell->room) visit(*cell, field.get(floor->index, col, row));
        }
  }
  Building building;
  autoplay::Navigation nav;
};

TEST_P(RouteField, ReachesTheRoomsAPlayerWalksToFromTheTarget) {
  ASSERT_NE(building.targetCell, nullptr);
  const autoplay::CellField& field = nav.routeField(building);
  const TileCell& target = *building.targetCell;
  EXPECT_EQ(field.get(target.floor->index, target.col, target.row), 0);
  const building_test::WalkGraph graph(building);
  const auto rooms = graph.distancesFrom(target.room);
  std::set<const Room*> reached;
  eachCell(field, [&](const TileCell& cell, int d) {
    if (d != autoplay::CellField::kNone) reached.insert(cell.room);
    // A cell of a room the player reaches is reached, and the other way round.
    EXPECT_EQ(d != autoplay::CellField::kNone, rooms.count(cell.room) > 0)
        << "floor " << cell.floor->index << " cell (" << cell.col << ", " << cell.row << ")";
  });
  EXPECT_EQ(reached.size(), rooms.size());
  // One step a cell: every reached cell but the target has a link to a cell one nearer.
  eachCell(field, [&](const TileCell& cell, int d) {
    if (d <= 0) return;
    bool nearer = false;
    for (const TileCell* n : nav.floorLinks(building, &cell))
      nearer = nearer || field.get(n->floor->index, n->col, n->row) == d - 1;
    for (const int df : {-1, 1})
      nearer = nearer || field.get(cell.floor->index + df, cell.col, cell.row) == d - 1;
    EXPECT_TRUE(nearer) << "floor " << cell.floor->index << " cell (" << cell.col << ", " << cell.row << ")";
  });
}

TEST_P(RouteField, IsMadeAgainOnceADoorIsFoundShut) {
  const TileCell& target = *building.targetCell;
  const int f = target.floor->index;
  // The target room's doors, shut from both sides: its room's cells keep
  // their distances, and the rest of the building has no way to it left.
  const autoplay::CellField before = nav.routeField(building);
  ASSERT_FALSE(target.room->doors.empty());
  std::set<const TileCell*> beyond;
  for (const Door* door : target.room->doors) {
    const bool aInside = door->cellA->room == target.room;
    const TileCell& inside = aInside ? *door->cellA : *door->cellB;
    const TileCell& outside = aInside ? *door->cellB : *door->cellA;
    EXPECT_NE(before.get(f, outside.col, outside.row), autoplay::CellField::kNone);
    nav.shutDoor(f, inside, outside);
    beyond.insert(&outside);
  }
  const autoplay::CellField& after = nav.routeField(building);
  for (const TileCell* cell : target.room->cells)
    EXPECT_EQ(after.get(f, cell->col, cell->row), before.get(f, cell->col, cell->row));
  for (const TileCell* cell : beyond)
    EXPECT_EQ(after.get(f, cell->col, cell->row), autoplay::CellField::kNone)
        << "cell (" << cell->col << ", " << cell->row << ")";
}

INSTANTIATE_TEST_SUITE_P(Buildings, RouteField,
                         ::testing::Values(Generated{1, 6}, Generated{7, 9}, Generated{42, 7}, Generated{1234, 8}),
                         [](const ::testing::TestParamInfo<Generated>& testInfo) {
                           return "seed" + std::to_string(testInfo.param.seed) + "_" +
                                  std::to_string(testInfo.param.floors) + "floors";
                         });

TEST(FloorDistances, StopAtTheLimitAndWhereAsked) {
  Building building;
  building.generate(7, 6);
  autoplay::Navigation nav;
  TileCell* from = building.targetCell;
  ASSERT_NE(from, nullptr);
  autoplay::CellField all, near, found;
  nav.floorDistances(building, from, INT_MAX, all, nullptr);
  nav.floorDistances(building, from, 2, near, nullptr);
  const int f = from->floor->index;
  int far = 0;
  const BuildingFloor& floor = *from->floor;
  for (int row = 0; row < floor.height; ++row)
    for (int col = 0; col < floor.width; ++col) {
      const int d = all.get(f, col, row);
      far = std::max(far, d);
      // Within the limit the same distances; beyond it, none.
      if (d != autoplay::CellField::kNone && d <= 2) {
        EXPECT_EQ(near.get(f, col, row), d);
      } else if (d > 2) {
        EXPECT_EQ(near.get(f, col, row), autoplay::CellField::kNone);
      }
    }
  ASSERT_GT(far, 2);
  // Asked to stop at the first cell two steps away: that cell, and no further.
  TileCell* stop = nav.floorDistances(building, from, INT_MAX, found, [&](TileCell* cell) {
    return all.get(f, cell->col, cell->row) == 2;
  });
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(all.get(f, stop->col, stop->row), 2);
  for (int row = 0; row < floor.height; ++row)
    for (int col = 0; col < floor.width; ++col)
      if (all.get(f, col, row) > 2) {
        EXPECT_EQ(found.get(f, col, row), autoplay::CellField::kNone);
      }
}

}  // namespace
