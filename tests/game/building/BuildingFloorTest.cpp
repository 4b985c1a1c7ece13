// Floors and cells: the grid, neighbours, footprint rectangles, doors,
// copies of the layout, and what stands in a cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/prototypes/FlyingObjectPrototype.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "game/building/rooms/Room_stair.h"
#include "tests/game/building/BuildingTestSupport.h"

using namespace building_test;

namespace {

// Checks the floor grid on small hand-made layouts: neighbour lookup, rectangle filling, the list
// of cells without a room, doors, layout copies and the spots inside a cell. Most tests draw a
// floor from strings, where the last string is row 0 and rows count upward, then compare cells by
// their (col, row) pairs. The helper here makes those pairs and keeps the order of its input, so
// the comparisons check order as well as content. It reads through each pointer, so the list must
// hold no null.
std::vector<std::pair<int, int>> positions(const std::vector<TileCell*>& cells) {
  std::vector<std::pair<int, int>> out;
  for (const TileCell* c : cells) out.emplace_back(c->col, c->row);
  return out;
}

// The expected list is ordered, so a lookup that finds the right cells in another order fails.
struct NeighbourCase {
  int col, row;
  std::vector<std::pair<int, int>> expected;
};

TEST(BuildingFloor, NeighboursComeRightUpLeftDownAndStayInTheGrid) {
  BuildingFloor floor;
  floor.init(3, 3);
  // Slots are empty after init, so the test fills all nine; otherwise neighbours would be missing
  // for a reason other than the grid's edge.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) floor.setTileCell(c, r, std::make_unique<TileCell>());
  }
  // For (2, 0), right would be (3, 0) and down (2, -1), both off the grid, which leaves up (2, 1)
  // and then left (1, 0). Corners keep two neighbours, the edge cell (1, 0) three and the centre
  // four.
  const NeighbourCase cases[] = {
      {0, 0, {{1, 0}, {0, 1}}},
      {2, 0, {{2, 1}, {1, 0}}},
      {0, 2, {{1, 2}, {0, 1}}},
      {2, 2, {{1, 2}, {2, 1}}},
      {1, 1, {{2, 1}, {1, 2}, {0, 1}, {1, 0}}},
      {1, 0, {{2, 0}, {1, 1}, {0, 0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(positions(floor.getNeighborCells(c.col, c.row)), c.expected) << c.col << "," << c.row;
  }
}

TEST(BuildingFloor, NeighboursSkipEmptyPositions) {
  Building building;
  // clang-format off
  auto drawn = drawFloor(building, {"A.",
                                    "AA"});
  // clang-format on
  EXPECT_EQ(positions(drawn.floor->getNeighborCells(0, 0)),
            (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}}));
  // Up from (1, 0) is the dot at (1, 1), a position inside the grid that holds no cell, so just
  // the left neighbour remains.
  EXPECT_EQ(positions(drawn.floor->getNeighborCells(1, 0)), (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST(BuildingFloor, CellRectanglesClampToTheGridAndKeepExistingCells) {
  Building building;
  BuildingFloor floor;
  floor.init(5, 4);
  // The arguments are column, row, width and height: this makes cells (1, 1) and (2, 1).
  building.initFloorCellRect(floor, 1, 1, 2, 1);
  TileCell* kept = floor.getTileCell(1, 1);
  ASSERT_NE(kept, nullptr);
  // Runs past the right and the top edge: the last column and row fill instead.
  building.initFloorCellRect(floor, 3, 2, 4, 5);
  // Covers columns 0 to 2 and rows 0 to 1, so it overlaps both cells of the first rectangle. The
  // same pointer at (1, 1) afterwards shows that a filled slot is left alone rather than replaced.
  building.initFloorCellRect(floor, 0, 0, 3, 2);
  EXPECT_EQ(floor.getTileCell(1, 1), kept);
  int count = 0;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 5; ++c) {
      // The left part is the clamped rectangle, columns 3 to 4 and rows 2 to 3; the right part is
      // the last one, which contains the first.
      const bool expected = (c >= 3 && r >= 2) || (c <= 2 && r <= 1);
      EXPECT_EQ(floor.getTileCell(c, r) != nullptr, expected) << c << "," << r;
      if (TileCell* cell = floor.getTileCell(c, r)) {
        EXPECT_EQ(cell->col, c);
        EXPECT_EQ(cell->row, r);
        EXPECT_EQ(cell->floor, &floor);
        ++count;
      }
    }
  }
  // Four cells from the clamped rectangle and six from the last one; the two overlapping cells
  // count once.
  EXPECT_EQ(count, 10);
  // The vector keeps a slot for every grid position, 5 * 4 = 20, with null where no cell was made.
  EXPECT_EQ(floor.cells.size(), 20u);
}

// A plus sign draws a cell that belongs to no room. Such cells come from row 0 upward, by column
// within a row.
TEST(BuildingFloor, NotOwnedCellsAreListedRowByRow) {
  Building building;
  // clang-format off
  auto drawn = drawFloor(building, {"+A+",
                                    "A++"});
  // clang-format on
  EXPECT_EQ(positions(drawn.floor->getNotOwnedCells()),
            (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {0, 1}, {2, 1}}));
}

TEST(BuildingFloor, DoorsJoinBothRoomsAndTellTheirDirections) {
  Building building;
  // clang-format off
  auto drawn = drawFloor(building, {"BB",
                                    "AC"});
  // clang-format on
  BuildingFloor& floor = *drawn.floor;
  Room* a = drawn.rooms['A'];
  Room* b = drawn.rooms['B'];
  Room* c = drawn.rooms['C'];
  // The order of these two calls matters below: the door lists, connected rooms and directions are
  // all expected in the order the doors were set.
  Door* up = floor.setDoor(floor.getTileCell(0, 0), floor.getTileCell(0, 1));
  Door* right = floor.setDoor(floor.getTileCell(0, 0), floor.getTileCell(1, 0));
  EXPECT_EQ(a->doors, (std::vector<Door*>{up, right}));
  EXPECT_EQ(b->doors, (std::vector<Door*>{up}));
  EXPECT_EQ(floor.doors.size(), 2u);
  EXPECT_TRUE(a->hasDoorTo(b));
  EXPECT_TRUE(b->hasDoorTo(a));
  // B and C touch at (1, 1) and (1, 0), but touching alone makes no connection; it takes a door.
  EXPECT_FALSE(b->hasDoorTo(c));
  EXPECT_EQ(a->getConnectedRooms(), (std::vector<Room*>{b, c}));
  const TileCell* cell = floor.getTileCell(0, 0);
  EXPECT_EQ(positions(cell->getDoorsCells()), (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
  EXPECT_EQ(cell->getDoorDirs(), (std::vector<TileCell::Offset>{{0, 1}, {1, 0}}));
  // Directions are seen from the asking cell, so the door that is {1, 0} from A's side is {-1, 0}
  // from C's.
  EXPECT_EQ(floor.getTileCell(1, 0)->getDoorDirs(), (std::vector<TileCell::Offset>{{-1, 0}}));
  // This cell's room B has a door, but it opens from (0, 1); directions belong to the cell, not
  // the room.
  EXPECT_TRUE(floor.getTileCell(1, 1)->getDoorDirs().empty());

  // Removal must take the door out of both rooms and the floor's own list. The pointer is not read
  // again after this call.
  floor.removeDoor(up);
  EXPECT_EQ(a->doors, (std::vector<Door*>{right}));
  EXPECT_TRUE(b->doors.empty());
  EXPECT_EQ(floor.doors.size(), 1u);
}

TEST(BuildingFloor, CloneLayoutCopiesRoomsStairsAndDoorsOnFreshCells) {
  Building building;
  // clang-format off
  auto drawn = drawFloor(building, {"BBv",
                                    "AAB",
                                    "^.."});
  // clang-format on
  BuildingFloor& source = *drawn.floor;
  // The three doors join a stair room to A, A to B, and the other stair room to B, so the copy has
  // to handle doors with and without stairs.
  source.setDoor(source.getTileCell(0, 1), source.getTileCell(0, 0));
  source.setDoor(source.getTileCell(1, 1), source.getTileCell(1, 2));
  source.setDoor(source.getTileCell(2, 2), source.getTileCell(2, 1));
  auto copy = BuildingFloor::cloneLayout(source);
  // An assertion rather than an expectation, because the loop below indexes both room lists with
  // the same i.
  ASSERT_EQ(copy->rooms.size(), source.rooms.size());
  EXPECT_EQ(copy->width, 3);
  EXPECT_EQ(copy->height, 3);
  for (std::size_t i = 0; i < source.rooms.size(); ++i) {
    const Room& s = *source.rooms[i];
    const Room& c = *copy->rooms[i];
    EXPECT_EQ(c.floor, copy.get());
    ASSERT_EQ(c.cells.size(), s.cells.size());
    for (std::size_t k = 0; k < s.cells.size(); ++k) {
      // Same position but a different object: a copy that shared cells with its source would pass
      // the column and row checks alone.
      EXPECT_NE(c.cells[k], s.cells[k]);
      EXPECT_EQ(c.cells[k]->col, s.cells[k]->col);
      EXPECT_EQ(c.cells[k]->row, s.cells[k]->row);
      EXPECT_EQ(c.cells[k]->room, &c);
    }
    const auto* ss = dynamic_cast<const Room_stair*>(&s);
    const auto* cs = dynamic_cast<const Room_stair*>(&c);
    // Both casts must succeed or both fail, which also makes cs non-null wherever ss is.
    ASSERT_EQ(ss != nullptr, cs != nullptr);
    if (ss) {
      EXPECT_EQ(cs->direction, ss->direction);
    }
    EXPECT_EQ(c.doors.size(), s.doors.size());
  }
  ASSERT_EQ(copy->doors.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(copy->doors[i]->floor, copy.get());
    EXPECT_EQ(copy->doors[i]->cellA,
              copy->getTileCell(source.doors[i]->cellA->col, source.doors[i]->cellA->row));
    EXPECT_EQ(copy->doors[i]->cellB,
              copy->getTileCell(source.doors[i]->cellB->col, source.doors[i]->cellB->row));
  }
}

TEST(TileCell, FurnitureAndZombiesTakeSpotsLooseThingsDoNot) {
  Building building;
  // clang-format off
  auto drawn = drawFloor(building, {"A"});
  // clang-format on
  TileCell* cell = drawn.floor->getTileCell(0, 0);
  // A cell has 3 by 3 spots, listed with x running fastest: index 1 is {1, 0} and index 3 is {0,
  // 1}.
  EXPECT_EQ(cell->getFreePositions().size(), 9u);
  EXPECT_EQ(cell->getFreePositions().front(), (TileCell::SubPosition{0, 0}));
  EXPECT_EQ(cell->getFreePositions()[1], (TileCell::SubPosition{1, 0}));
  EXPECT_EQ(cell->getFreePositions()[3], (TileCell::SubPosition{0, 1}));

  auto paper = std::make_unique<FlyingObjectPrototype>();
  // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
  FlyingObjectPrototype* paperRaw = paper.get();
  cell->addFlyingObject(std::move(paper), 1, 1);
  EXPECT_TRUE(cell->isPositionFree(1, 1));
  EXPECT_EQ(paperRaw->cell, cell);
  EXPECT_EQ(paperRaw->tileX, 1);
  EXPECT_EQ(paperRaw->tileY, 1);

  auto zombie = std::make_unique<ZombiePrototype>(2);
  ZombiePrototype* zombieRaw = zombie.get();
  // Goes on the same spot as the paper, which did not occupy it; the free count now drops from
  // nine to eight.
  cell->addLevelObject(std::move(zombie), 1, 1);
  EXPECT_FALSE(cell->isPositionFree(1, 1));
  EXPECT_EQ(cell->getFreePositions().size(), 8u);

  // Removing tells the room first, then destroys the prototype.
  Room* room = drawn.rooms['A'];
  // The zombie is listed twice on purpose: removal has to drop every entry for it, not just the
  // first, and leave the paper in place.
  room->loadState->loadedObjects = {zombieRaw, paperRaw, zombieRaw};
  cell->removeLevelObject(zombieRaw);
  EXPECT_EQ(room->loadState->loadedObjects, (std::vector<LevelObjectPrototype*>{paperRaw}));
  EXPECT_TRUE(cell->isPositionFree(1, 1));
  // The paper sits in the same object list as the zombie although it takes no spot, so one object
  // remains while the spot counts as free.
  ASSERT_EQ(cell->objects.size(), 1u);
  EXPECT_EQ(cell->objects.front().get(), paperRaw);
}

}  // namespace
