// Room kinds: the largest rectangles, the first- and last-room candidates,
// the fixed rules, and what the drawn rules allow over many buildings.
#include "game/building/rooms/RoomClassifier.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/building/Building.h"
#include "game/building/architects/ArchitectClassroom.h"
#include "game/building/architects/ArchitectCorridor.h"
#include "game/building/architects/ArchitectFirstRoom.h"
#include "game/building/architects/ArchitectHazardRoom.h"
#include "game/building/architects/ArchitectLastRoom.h"
#include "game/building/architects/ArchitectNarrowCorridor.h"
#include "game/building/architects/ArchitectStorage.h"
#include "game/building/architects/ArchitectStudyRoom.h"
#include "game/core/GameEngine.h"
#include "tests/game/building/BuildingTestSupport.h"

using namespace building_test;

namespace {

template <class Kind>
bool is(const Room* room) {
  return dynamic_cast<const Kind*>(room->architect.get()) != nullptr;
}

std::set<Room*> asSet(const std::vector<Room*>& v) {
  return {v.begin(), v.end()};
}

TEST(RoomClassifier, FirstRoomCandidatesAreUpToThreeByThreeWithASideOfThree) {
  Building building;
  building.floorCount = 3;
  // T 3x3, R 3x2, Q 2x2, N 1x4, W 4x2 (too wide).
  // clang-format off
  auto drawn = drawFloor(building, {"TTT.QQ.N.....",
                                    "TTT.QQ.N.WWWW",
                                    "TTT.RRRN.WWWW",
                                    "^...RRRN....."});
  // clang-format on
  drawn.floor->classifier->classify();
  EXPECT_EQ(asSet(drawn.floor->classifier->firstRoomCandidates()),
            (std::set<Room*>{drawn.rooms['T'], drawn.rooms['R']}));
  const Room* first = building.startCell->room;
  EXPECT_TRUE(first == drawn.rooms['T'] || first == drawn.rooms['R']);
  EXPECT_TRUE(is<ArchitectFirstRoom>(first));
  // The start cell is the centre of the room's rectangle.
  if (first == drawn.rooms['T']) {
    EXPECT_EQ(building.startCell, drawn.floor->getTileCell(1, 2));
  } else {
    EXPECT_EQ(building.startCell, drawn.floor->getTileCell(5, 1));
  }
  EXPECT_EQ(building.targetCell, nullptr);  // floor 0 of 3 is not the top
}

TEST(RoomClassifier, TwoByTwoRoomsOnlyWhenNothingBetterExists) {
  Building building;
  building.floorCount = 2;
  // clang-format off
  auto drawn = drawFloor(building, {"QQ.N",
                                    "QQ.N"});
  // clang-format on
  drawn.floor->classifier->classify();
  EXPECT_EQ(drawn.floor->classifier->firstRoomCandidates(), (std::vector<Room*>{drawn.rooms['Q']}));
  EXPECT_TRUE(is<ArchitectFirstRoom>(drawn.rooms['Q']));
  EXPECT_EQ(building.startCell, drawn.floor->getTileCell(1, 1));
}

TEST(RoomClassifier, OneFloorBuildingsPickTheLastRoomAfterTheFirst) {
  bool sameRoomSeen = false;
  bool twoRoomsSeen = false;
  for (std::uint32_t seed = 1; seed < 60; ++seed) {
    Building building;
    building.floorCount = 1;
    building.random.seed(seed * 10006721u);  // spread: small seeds start small
    // clang-format off
    auto drawn = drawFloor(building, {"TTT.RRR",
                                      "TTT.RRR",
                                      "TTT...."});
    // clang-format on
    drawn.floor->classifier->classify();
    ASSERT_NE(building.startCell, nullptr);
    ASSERT_NE(building.targetCell, nullptr);
    EXPECT_TRUE(is<ArchitectLastRoom>(building.targetCell->room));
    if (building.startCell->room == building.targetCell->room) {
      sameRoomSeen = true;  // the last room took over the first room's architect
    } else {
      twoRoomsSeen = true;
      EXPECT_TRUE(is<ArchitectFirstRoom>(building.startCell->room));
    }
  }
  EXPECT_TRUE(sameRoomSeen);
  EXPECT_TRUE(twoRoomsSeen);
}

TEST(RoomClassifier, FixedRulesForSmallAndNarrowRooms) {
  Building building;
  building.floorCount = 9;
  // Floor 2 of 9: neither first nor last room, no hazard rooms.
  // clang-format off
  auto drawn = drawFloor(building, {"A.BBCC.",
                                    "DEEE.F.",
                                    "^....G."});
  // clang-format on
  BuildingFloor& floor = *drawn.floor;
  floor.index = 2;
  floor.setDoor(floor.getTileCell(0, 1), floor.getTileCell(0, 0));  // D - stair
  floor.setDoor(floor.getTileCell(0, 1), floor.getTileCell(1, 1));  // D - E
  floor.setDoor(floor.getTileCell(0, 2), floor.getTileCell(0, 1));  // A - D
  floor.setDoor(floor.getTileCell(3, 2), floor.getTileCell(4, 2));  // B - C
  floor.setDoor(floor.getTileCell(5, 1), floor.getTileCell(5, 2));  // F - C
  floor.setDoor(floor.getTileCell(5, 1), floor.getTileCell(5, 0));  // F - G
  floor.classifier->classify();
  EXPECT_TRUE(is<ArchitectStorage>(drawn.rooms['0']));         // a stair: one cell, one door
  EXPECT_TRUE(is<ArchitectStorage>(drawn.rooms['A']));         // one cell, one door
  EXPECT_TRUE(is<ArchitectNarrowCorridor>(drawn.rooms['D']));  // one cell, three doors
  EXPECT_TRUE(is<ArchitectNarrowCorridor>(drawn.rooms['F']));  // one cell, two doors
  EXPECT_TRUE(is<ArchitectStorage>(drawn.rooms['G']));         // one cell, one door
  EXPECT_TRUE(is<ArchitectNarrowCorridor>(drawn.rooms['E']));  // 3 by 1
  EXPECT_TRUE(is<ArchitectNarrowCorridor>(drawn.rooms['B']));  // 2 by 1
  EXPECT_EQ(drawn.rooms['E']->rect.origin.x, 1);
  EXPECT_EQ(drawn.rooms['E']->rect.origin.y, 1);
  EXPECT_EQ(drawn.rooms['E']->rect.size.width, 3);
  EXPECT_EQ(drawn.rooms['E']->rect.size.height, 1);
}

TEST(RoomClassifier, RegularAndIrregularRoomsBelowTheHazardFloors) {
  Building building;
  building.floorCount = 9;
  // K regular 3x3; L irregular (3x3 plus a tail of 2: 11 - 9 > 1.65).
  // clang-format off
  auto drawn = drawFloor(building, {"KKK.LLL..",
                                    "KKK.LLLLL",
                                    "KKK.LLL.."});
  // clang-format on
  for (int index : {1, 3}) {
    drawn.floor->index = index;
    for (auto& room : drawn.floor->rooms) room->architect.reset();
    drawn.floor->classifier->classify();
    EXPECT_TRUE(is<ArchitectClassroom>(drawn.rooms['K']));
    if (index <= 1) {
      EXPECT_TRUE(is<ArchitectCorridor>(drawn.rooms['L']));  // never a study room on floors 0 and 1
    } else {
      EXPECT_TRUE(is<ArchitectCorridor>(drawn.rooms['L']) || is<ArchitectStudyRoom>(drawn.rooms['L']));
    }
  }
}

// Over whole buildings: no hazard room below the middle floor, no study
// room on floors 0 and 1, every room classified.
TEST(RoomClassifier, DrawnRulesHoldOverManyBuildings) {
  std::set<std::string> kindsSeen;
  const int buildings = kSanitizedBuild ? 60 : 300;
  for (int seed = 1; seed <= buildings; ++seed) {
    const int floors = 6 + seed % 4;
    vexlo::GameEngine::instance()->getRndEng().seed(static_cast<std::uint32_t>(seed));
    Building building;
    building.generate(seed, floors);
    for (const auto& floor : building.floors) {
      for (const auto& room : floor->rooms) {
        ASSERT_NE(room->architect, nullptr);
        if (static_cast<float>(floor->index) < floors * 0.5f) {
          EXPECT_FALSE(is<ArchitectHazardRoom>(room.get()));
        }
        if (floor->index <= 1) {
          EXPECT_FALSE(is<ArchitectStudyRoom>(room.get()));
        }
        if (is<ArchitectClassroom>(room.get())) {
          EXPECT_GE(room->rect.size.width, 3);
          EXPECT_GE(room->rect.size.height, 3);
        }
        kindsSeen.insert(typeid(*room->architect).name());
      }
    }
  }
  EXPECT_EQ(kindsSeen.size(), 8u);
}

}  // namespace
