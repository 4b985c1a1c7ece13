// Furnishing of generated buildings: what each kind of room holds, checked
// over a few seeds against the layout rules rather than against dumps.
#include <gtest/gtest.h>
#include "engine/base/Rand48.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/architects/ArchitectClassroom.h"
#include "game/building/architects/ArchitectCorridor.h"
#include "game/building/architects/ArchitectFirstRoom.h"
#include "game/building/architects/ArchitectHazardRoom.h"
#include "game/building/architects/ArchitectLastRoom.h"
#include "game/building/architects/ArchitectStudyRoom.h"
#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/prototypes/CuttableObjectPrototype.h"
#include "game/building/prototypes/FlyingObjectPrototype.h"
#include "game/building/prototypes/InteractionSetup.h"
#include "game/building/prototypes/WallObjectPrototype.h"
#include "game/core/GameEngine.h"
#include "tests/game/building/BuildingTestSupport.h"

namespace {

// Generates whole buildings from fixed seeds and checks the furniture left in their cells against
// layout rules. Every room is a set of cells, each split into a 3 by 3 grid of sub positions, and
// objects are recognised by the picture a freshly created prototype of the wanted type carries.
// The fixture reseeds the engine's random source and generates before each test; the tests then
// pick rooms by the type of their architect and read sub positions through the lookup helpers. Two
// further tests work without the fixture: one generates the same building twice and compares, the
// other furnishes small hand-drawn rooms with doors in chosen places.
std::string cuttablePicture(CuttableObjectPrototype::Type t) {
  return CuttableObjectPrototype::create(t)->picture;
}
std::string blockingPicture(BlockingObjectPrototype::Type t) {
  return BlockingObjectPrototype::create(t)->picture;
}

// The picture of what stands at (x, y) of the cell, "" when nothing does.
std::string standingAt(const TileCell* cell, int x, int y) {
  // The first object in list order that matches decides the answer, so a second one on the same
  // sub position would go unnoticed here; the test on shared sub positions covers that case.
  for (const auto& p : cell->objects) {
    // Flying objects do not occupy the floor, so they are passed over even when their coordinates
    // match.
    if (p->tileX != x || p->tileY != y || dynamic_cast<const FlyingObjectPrototype*>(p.get())) continue;
    if (const auto* c = dynamic_cast<const CuttableObjectPrototype*>(p.get())) return c->picture;
    if (const auto* b = dynamic_cast<const BlockingObjectPrototype*>(p.get())) return b->picture;
    // Something stands here but is neither cuttable nor blocking, such as a wall object. The fixed
    // word keeps it distinct from the empty string that means a free sub position.
    return "other";
  }
  return "";
}

// Counts sub positions rather than objects: each of a cell's nine places adds 0 or 1, depending on
// whether the lookup returns this picture.
int countPicture(const Room& room, const std::string& picture) {
  int n = 0;
  for (const TileCell* cell : room.cells) {
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) n += standingAt(cell, x, y) == picture;
    }
  }
  return n;
}

// The parameter is the building seed. Each test gets its own fixture object and so its own freshly
// generated building, which keeps tests independent of their order.
class Furnishing : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The engine's random source is shared by the whole process, so it is reseeded before
    // generating; otherwise the numbers drawn by earlier tests would change the building.
    vexlo::GameEngine::instance()->getRndEng().seed(5);
    building.generate(GetParam(), 5);
  }
  // Collects rooms from all floors whose architect is of the given type or derived from it. The
  // pointers refer to rooms held by the fixture's building and must not outlive it.
  template <typename Kind>
  std::vector<Room*> roomsOf() {
    std::vector<Room*> rooms;
    for (auto& floor : building.floors) {
      for (auto& room : floor->rooms) {
        if (dynamic_cast<Kind*>(room->architect.get())) rooms.push_back(room.get());
      }
    }
    return rooms;
  }
  Building building;
};

TEST_P(Furnishing, NoTwoStandingThingsShareASubPosition) {
  for (auto& floor : building.floors) {
    for (auto& room : floor->rooms) {
      for (const TileCell* cell : room->cells) {
        std::set<std::pair<int, int>> taken;
        for (const auto& p : cell->objects) {
          if (dynamic_cast<const FlyingObjectPrototype*>(p.get())) continue;
          // Inserting into the set reports false when the pair is already there, which is how a
          // duplicate shows up. Wall objects count as well; only flying ones are exempt.
          EXPECT_TRUE(taken.insert({p->tileX, p->tileY}).second)
              << "floor " << floor->index << " cell " << cell->col << "," << cell->row << " sub " << p->tileX
              << "," << p->tileY;
        }
      }
    }
  }
}

TEST_P(Furnishing, ClassroomDesksStandInRowsFacingTheTeachersTable) {
  const std::string desk = cuttablePicture(CuttableObjectPrototype::DeskChair);
  const std::string table = cuttablePicture(CuttableObjectPrototype::ClassRoomTable);
  const std::vector<Room*> rooms = roomsOf<ArchitectClassroom>();
  ASSERT_FALSE(rooms.empty());
  for (const Room* room : rooms) {
    const int rx = static_cast<int>(room->rect.origin.x), ry = static_cast<int>(room->rect.origin.y);
    const int w = static_cast<int>(room->rect.size.width), h = static_cast<int>(room->rect.size.height);
    int desks = 0;
    for (int ly = 0; ly < h; ++ly) {
      for (int lx = 0; lx < w; ++lx) {
        // The architect is asked in floor coordinates, hence the added origin, while the desk
        // pattern below is worked out relative to the room's own corner.
        const TileCell* cell = room->architect->getTileCellAt(rx + lx, ry + ly);
        ASSERT_NE(cell, nullptr);
        for (int y = 0; y < 3; ++y) {
          for (int x = 0; x < 3; ++x) {
            // Sub positions are numbered across the whole room, three per cell, so the pattern
            // runs on over cell borders: cell 1, sub position 2 becomes 3 * 1 + 2 = 5.
            const int X = 3 * lx + x, Y = 3 * ly + y;
            // Desks take odd columns and even rows, leaving out the bottom row, the top row and
            // the last column. In a room 3 cells wide and high the numbers run from 0 to 8, so
            // columns 1, 3, 5, 7 and rows 2, 4, 6 remain.
            const bool wantDesk = X % 2 == 1 && Y % 2 == 0 && Y != 0 && Y != 3 * h - 1 && X != 3 * w - 1;
            // The teacher's table is in the middle of the bottom row's middle cell; for an even
            // width the division picks the right one of the two middle cells. Its Y is 1, an odd
            // row, so it can never fall on a desk's place.
            const bool teacher = ly == 0 && lx == w / 2 && x == 1 && y == 1;
            const std::string at = standingAt(cell, x, y);
            if (teacher) {
              EXPECT_EQ(at, table);
            } else if (wantDesk) {
              EXPECT_EQ(at, desk) << "tile " << X << "," << Y;
              ++desks;
            } else {
              EXPECT_NE(at, desk) << "tile " << X << "," << Y;
            }
          }
        }
      }
    }
    // Four columns times three rows. The fixed number checks the pattern above independently for
    // the one size where it is easy to count by hand.
    if (w == 3 && h == 3) {
      EXPECT_EQ(desks, 12);
    }
  }
}

TEST_P(Furnishing, LastRoomHoldsTheTargetComputerAtTheTargetCell) {
  const std::vector<Room*> rooms = roomsOf<ArchitectLastRoom>();
  // Stops the test unless there is exactly one such room, since the first element is used below.
  ASSERT_EQ(rooms.size(), 1u);
  ASSERT_NE(building.targetCell, nullptr);
  EXPECT_EQ(building.targetCell->room, rooms[0]);
  EXPECT_EQ(standingAt(building.targetCell, 1, 1),
            blockingPicture(BlockingObjectPrototype::DesktopSpecialTable));
  // The lookup above only proves that the computer is at the target cell; the count over the whole
  // room rules out a second one elsewhere.
  EXPECT_EQ(countPicture(*rooms[0], blockingPicture(BlockingObjectPrototype::DesktopSpecialTable)), 1);
}

TEST_P(Furnishing, FirstRoomDoorwaysAreBlockedAndTablesAvoidDoorsAndTheStart) {
  const std::vector<Room*> rooms = roomsOf<ArchitectFirstRoom>();
  ASSERT_EQ(rooms.size(), 1u);
  const Room* room = rooms[0];
  const std::string table = cuttablePicture(CuttableObjectPrototype::ClassRoomTable);
  int doorways = 0;
  for (const TileCell* cell : room->cells) {
    const auto dirs = cell->getDoorDirs();
    // Only the cell's centre is checked for a table, and only in cells that have a door or are the
    // start.
    if (!dirs.empty() || cell == building.startCell) {
      EXPECT_NE(standingAt(cell, 1, 1), table);
    }
    for (const auto& d : dirs) {
      // A door direction has steps of -1, 0 or 1, and adding 1 turns it into the sub position next
      // to that door: toward (1, 0) gives (2, 1), toward (0, -1) gives (1, 0).
      EXPECT_NE(standingAt(cell, d.dcol + 1, d.drow + 1), "") << "open doorway";
      ++doorways;
    }
  }
  // Without a single doorway the loop above would have checked nothing, so at least one is
  // required.
  EXPECT_GT(doorways, 0);
  EXPECT_GE(countPicture(*room, cuttablePicture(CuttableObjectPrototype::Roadblock)), 1);
}

TEST_P(Furnishing, CorridorWithLockerRowsHasNothingElseAndOneRedLockerAtMost) {
  const std::string lockers = blockingPicture(BlockingObjectPrototype::Lockers);
  const std::string red = blockingPicture(BlockingObjectPrototype::LockersRed);
  for (const Room* room : roomsOf<ArchitectCorridor>()) {
    // The rule concerns corridors with lockers of either colour; those without any may hold the
    // other things and are skipped.
    if (countPicture(*room, lockers) + countPicture(*room, red) == 0) continue;
    EXPECT_LE(countPicture(*room, red), 1);
    EXPECT_EQ(countPicture(*room, cuttablePicture(CuttableObjectPrototype::PottedTree)), 0);
    EXPECT_EQ(countPicture(*room, blockingPicture(BlockingObjectPrototype::PipPopMachine)), 0);
    EXPECT_EQ(countPicture(*room, cuttablePicture(CuttableObjectPrototype::TrashCan)), 0);
  }
}

TEST_P(Furnishing, HazardRoomsAreArmedAndKeepTheirDoorCellsFreeOfRoadblocks) {
  const std::string roadblock = cuttablePicture(CuttableObjectPrototype::Roadblock);
  for (const Room* room : roomsOf<ArchitectHazardRoom>()) {
    // A generated hazard room is ready to lock down but has not done so yet.
    EXPECT_TRUE(room->lockdownArmed);
    EXPECT_FALSE(room->lockedDown);
    for (const TileCell* cell : room->cells) {
      // The ban on roadblocks covers all nine sub positions of a cell with a door, not just the
      // one beside the door.
      if (cell->getDoorDirs().empty()) continue;
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_NE(standingAt(cell, x, y), roadblock);
      }
    }
  }
}

TEST_P(Furnishing, TvsAndNotesHangOnlyInTheirRoomsUnderABackWall) {
  const std::string tv = blockingPicture(BlockingObjectPrototype::TVTable);
  int tvs = 0;
  for (auto& floor : building.floors) {
    for (auto& room : floor->rooms) {
      int here = 0, notes = 0;
      for (const TileCell* cell : room->cells) {
        for (const auto& p : cell->objects) {
          const auto* b = dynamic_cast<const BlockingObjectPrototype*>(p.get());
          const auto* w = dynamic_cast<const WallObjectPrototype*>(p.get());
          const bool isTv = b && b->picture == tv;
          // Notes have no prototype type to compare with here, so a wall object counts as one when
          // its picture name contains either word.
          const bool isNote = w && (w->picture.find("Board") != std::string::npos ||
                                    w->picture.find("Poster") != std::string::npos);
          if (!isTv && !isNote) continue;
          here += isTv;
          notes += isNote;
          // Row 2 is the top row of the cell, the one that touches the wall behind.
          EXPECT_EQ(p->tileY, 2);
          // Rows grow upward, so row + 1 is the cell behind. Null means the room does not go on
          // there, and the cell's upper edge is a wall.
          EXPECT_EQ(room->architect->getTileCellAt(cell->col, cell->row + 1), nullptr)
              << "no back wall above";
        }
      }
      tvs += here;
      // The flag sets an upper limit, not a promise: a room marked for a TV may end up without
      // one, but an unmarked room must have none.
      EXPECT_LE(here, room->hasTV ? 1 : 0);
      EXPECT_LE(notes, room->hasNote ? 1 : 0);
      // The lowest floor has neither TVs nor notes, whatever its rooms' flags say.
      if (floor->index == 0) {
        EXPECT_EQ(here + notes, 0);
      }
    }
  }
  EXPECT_GT(tvs, 0) << "five floors and not one TV";
}

// Every piece of furniture that can be used carries its target, set up for
// its shape: tables and wall decorations are used from the tile in front,
// machines and lockers at their front edge; TVs and notes say their room's text.
TEST_P(Furnishing, UsableFurnitureCarriesItsTarget) {
  struct Expected {
    std::string picture;
    bool atFrontEdge;
  };
  const std::map<std::string, Expected> kinds = {
      {"tv", {blockingPicture(BlockingObjectPrototype::TVTable), false}},
      {"soda", {blockingPicture(BlockingObjectPrototype::PipPopMachine), true}},
      {"red locker", {blockingPicture(BlockingObjectPrototype::LockersRed), true}},
      {"computer", {blockingPicture(BlockingObjectPrototype::DesktopTable), false}},
      {"target computer", {blockingPicture(BlockingObjectPrototype::DesktopSpecialTable), false}},
  };
  std::map<std::string, int> seen;
  int notes = 0;
  for (auto& floor : building.floors) {
    for (auto& room : floor->rooms) {
      for (const TileCell* cell : room->cells) {
        for (const auto& p : cell->objects) {
          // Generation records the target; the level makes it when the object first loads.
          const InteractionSetup* target = p->interaction ? &*p->interaction : nullptr;
          std::string kind;
          if (const auto* b = dynamic_cast<const BlockingObjectPrototype*>(p.get())) {
            // The kind comes from the picture first, not from the target. That way a TV or machine
            // that lost its target is still recognised and fails the assertion below instead of
            // being skipped.
            for (const auto& [name, e] : kinds)
              if (e.picture == b->picture) kind = name;
          }
          // Notes and lockers with an item are known by their target's kind, which overrides a
          // kind found by picture.
          if (target && target->kind == InteractionSetup::Note) kind = "note";
          if (target && target->kind == InteractionSetup::GetItem) kind = "item locker";
          if (kind.empty()) continue;
          ++seen[kind];
          ASSERT_NE(target, nullptr) << kind << " without its target";
          EXPECT_EQ(p->interactionTarget, nullptr) << kind << ": the level makes the target, not generation";
          // The order matters: "note" and "item locker" are not keys of the map, and looking them
          // up with at() would throw, so both are settled before the lookup.
          const bool front = kind == "note" ? false : kind == "item locker" || kinds.at(kind).atFrontEdge;
          // Both shapes end at y = 0: the front-edge one spans -15 to 0, the other -30 to 0, twice
          // as deep.
          EXPECT_EQ(target->rect.origin.y, front ? -15.0f : -30.0f) << kind;
          EXPECT_EQ(target->rect.size.height, front ? 15.0f : 30.0f) << kind;
          EXPECT_EQ(target->balloonOffset.y, front ? 35.0f : 32.0f) << kind;
          EXPECT_EQ(target->directions, std::vector<int>{0}) << kind;
          if (kind == "tv") {
            EXPECT_EQ(target->kind, InteractionSetup::Tv);
            EXPECT_EQ(target->text, room->tvText);
          } else if (kind == "note") {
            EXPECT_EQ(target->text, room->noteText);
            const auto* w = dynamic_cast<const WallObjectPrototype*>(p.get());
            ASSERT_NE(w, nullptr);
            // The surface follows from the picture: a board gives "posts", and any other note
            // gives "poster".
            EXPECT_EQ(target->surface, w->picture.find("Board") != std::string::npos ? "posts" : "poster");
            ++notes;
          } else if (kind == "item locker") {
            EXPECT_EQ(target->itemType, 1) << "a cold soft drink";
          } else if (kind == "soda") {
            EXPECT_EQ(target->kind, InteractionSetup::SodaMachine);
          } else if (kind == "red locker") {
            EXPECT_EQ(target->kind, InteractionSetup::Locker);
          } else if (kind == "computer") {
            EXPECT_EQ(target->kind, InteractionSetup::FbDesktop);
          } else if (kind == "target computer") {
            EXPECT_EQ(target->kind, InteractionSetup::FinalDesktop);
          }
        }
      }
    }
  }
  // Indexing the map adds a zero for a kind that never appeared, so a missing computer fails here
  // as 0 instead of 1.
  EXPECT_EQ(seen["target computer"], 1);
  EXPECT_GT(seen["tv"] + notes, 0) << "five floors and no hint at all";
}

TEST(FurnishingSeed, SameSeedFurnishesTheSameRooms) {
  // Both random sources are reseeded inside the lambda because generating uses them up; seeding
  // once outside would let the second call start from a different state.
  auto layout = [] {
    // Positions of TVs and notes and the loose things come from lrand48.
    vexlo::GameEngine::instance()->getRndEng().seed(3);
    engine::srand48(11);
    Building b;
    b.generate(777, 3);
    std::vector<std::string> out;
    for (auto& floor : b.floors) {
      for (auto& room : floor->rooms) {
        for (const TileCell* cell : room->cells) {
          // The object count also covers flying things and extra objects that the picture lookup
          // does not report. Each cell thus adds ten entries: the count and nine pictures.
          out.push_back(std::to_string(cell->objects.size()));
          for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) out.push_back(standingAt(cell, x, y));
          }
        }
      }
    }
    return out;
  };
  EXPECT_EQ(layout(), layout());
}

// What stands on the inner tiles of the room's doorways, one entry per piece.
std::vector<std::string> furnitureOnDoorways(const Room& room) {
  std::vector<std::string> found;
  for (const TileCell* cell : room.cells) {
    for (const TileCell::Offset& d : cell->getDoorDirs()) {
      const std::string what = standingAt(cell, d.dcol + 1, d.drow + 1);
      if (!what.empty()) {
        // The text names the piece, the cell and the direction, so a failed comparison with the
        // empty list shows which doorway is blocked.
        found.push_back(what + " at (" + std::to_string(cell->col) + ", " + std::to_string(cell->row) +
                        ") toward (" + std::to_string(d.dcol) + ", " + std::to_string(d.drow) + ")");
      }
    }
  }
  return found;
}

// A slash cannot reach into another room, so a chair on a doorway's inner
// tile shuts the door to anyone coming in. Hand-built rooms with doors on
// every side of their tables, the computer's cell and the target cell.
TEST(FurnishingDoorways, StudyAndLastRoomsKeepTheirDoorwaysFree) {
  // Furnishing draws on the building's random numbers, so a single seed could miss a bad
  // placement; sixteen give it more chances to appear.
  for (int seed = 1; seed <= 16; ++seed) {
    {
      Building building;
      building.random.seed(static_cast<std::uint32_t>(seed));
      // clang-format off
      auto drawn = building_test::drawFloor(building, {"BAAC",
                                                       "BAAC",
                                                       "EAEE",
                                                       "EEEE"});
      // clang-format on
      BuildingFloor& floor = *drawn.floor;
      // Row 0 is the bottom line of the drawing: cell (1, 1) is the lone A in "EAEE", and (1, 0)
      // lies below it in the last line.
      auto cell = [&](int col, int row) { return floor.getTileCell(col, row); };
      floor.setDoor(cell(1, 1), cell(1, 0));  // the cell outside the tables' rectangle, downward
      floor.setDoor(cell(1, 2), cell(0, 2));  // a table's left chair
      floor.setDoor(cell(2, 3), cell(3, 3));  // a table's right chair
      floor.setDoor(cell(2, 2), cell(2, 1));  // a table's front chair
      Room* study = drawn.rooms['A'];
      // The rectangle covers columns 1 to 2 and rows 2 to 3. Cell (1, 1) belongs to the room but
      // lies outside it, so the room is not a plain rectangle.
      study->rect = vexlo::Rect(1, 2, 2, 2);
      study->architect = std::make_unique<ArchitectStudyRoom>(study);
      // Doors and rectangle are set before this call, so that the furnishing can take them into
      // account.
      study->architect->generateProtoTypes();
      EXPECT_EQ(furnitureOnDoorways(*study), std::vector<std::string>{}) << "study room, seed " << seed;
      // Guards against passing with an empty room: free doorways only mean something if at least
      // four tables were placed, as many as the rectangle has cells.
      EXPECT_GT(countPicture(*study, cuttablePicture(CuttableObjectPrototype::ClassRoomTable)), 3);
    }
    {
      Building building;
      building.random.seed(static_cast<std::uint32_t>(seed));
      // clang-format off
      auto drawn = building_test::drawFloor(building, {"AAA",
                                                       "BBB"});
      // clang-format on
      BuildingFloor& floor = *drawn.floor;
      // The door leads down from the middle cell, the same cell that must hold the computer. The
      // computer takes sub position (1, 1) and the doorway is (1, 0), directly in front of it.
      floor.setDoor(floor.getTileCell(1, 1), floor.getTileCell(1, 0));
      Room* last = drawn.rooms['A'];
      last->rect = vexlo::Rect(0, 1, 3, 1);
      last->architect = std::make_unique<ArchitectLastRoom>(last);
      last->architect->generateProtoTypes();
      EXPECT_EQ(standingAt(floor.getTileCell(1, 1), 1, 1),
                blockingPicture(BlockingObjectPrototype::DesktopSpecialTable));
      EXPECT_EQ(furnitureOnDoorways(*last), std::vector<std::string>{}) << "last room, seed " << seed;
    }
  }
}

// Each parameterised test runs once per seed; the two tests without the fixture choose their own
// seeds and are not repeated.
INSTANTIATE_TEST_SUITE_P(Seeds, Furnishing, ::testing::Values(1234567, 424242, 99));

}  // namespace
