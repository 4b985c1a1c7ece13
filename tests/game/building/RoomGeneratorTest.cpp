// Painting rooms, placing doors, merging rooms and spawning zombies, on
// small hand-drawn floors.
#include "game/building/RoomGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/building/Building.h"
#include "game/building/UniformDraws.h"
#include "game/building/prototypes/FlyingObjectPrototype.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "tests/game/building/BuildingTestSupport.h"

using namespace building_test;

namespace {

std::vector<std::pair<int, int>> positions(const std::vector<TileCell*>& cells) {
  std::vector<std::pair<int, int>> out;
  for (const TileCell* c : cells) out.emplace_back(c->col, c->row);
  return out;
}

int zombiesIn(const Room& room) {
  int n = 0;
  for (const TileCell* cell : room.cells) {
    for (const auto& p : cell->objects) n += dynamic_cast<const ZombiePrototype*>(p.get()) != nullptr;
  }
  return n;
}

TEST(PaintRoom, BoxedInStartCellMakesAOneCellRoom) {
  Building building;
  RoomGenerator generator(&building);
  // clang-format off
  auto drawn = drawFloor(building, {"AAA",
                                    "A+A",
                                    "AAA"});
  // clang-format on
  auto room = generator.paintRoomFromPoint(*drawn.floor, 1, 1, 2, 0.7f, 0.6f);
  EXPECT_EQ(positions(room->cells), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(drawn.floor->getTileCell(1, 1)->room, room.get());
}

TEST(PaintRoom, EvenGrowthMakesACrossThenABlock) {
  Building building;
  RoomGenerator generator(&building);
  // clang-format off
  auto drawn = drawFloor(building, {"+++++",
                                    "+++++",
                                    "+++++",
                                    "+++++",
                                    "+++++"});
  // clang-format on
  // Both steps run in the first pass: the row first, then up and down from
  // every cell of it, so even a size of 2 ends as a 3 by 3 block.
  auto room = generator.paintRoomFromPoint(*drawn.floor, 2, 2, 2, 0.5f, 0.5f);
  EXPECT_EQ(positions(room->cells),
            (std::vector<std::pair<int, int>>{
                {2, 2}, {3, 2}, {1, 2}, {2, 3}, {2, 1}, {3, 3}, {3, 1}, {1, 3}, {1, 1}}));
  for (TileCell* c : room->cells) EXPECT_EQ(c->room, room.get());
  // A bigger size needs a second pass, two passes later (the accumulators
  // climb back to 1 in two additions of 0.5).
  // clang-format off
  auto drawn2 = drawFloor(building, {"+++++",
                                     "+++++",
                                     "+++++",
                                     "+++++",
                                     "+++++"});
  // clang-format on
  auto big = generator.paintRoomFromPoint(*drawn2.floor, 2, 2, 10, 0.5f, 0.5f);
  EXPECT_EQ(big->cells.size(), 25u);
}

TEST(PaintRoom, StopsWhenNothingIsLeftToClaim) {
  Building building;
  RoomGenerator generator(&building);
  // clang-format off
  auto drawn = drawFloor(building, {"++.+"});
  // clang-format on
  auto room = generator.paintRoomFromPoint(*drawn.floor, 0, 0, 8, 0.9f, 0.6f);
  EXPECT_EQ(positions(room->cells), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
  EXPECT_EQ(drawn.floor->getTileCell(3, 0)->room, nullptr);
}

TEST(ConnectRooms, OneDoorAlongALongWallAtAUniformSpot) {
  std::set<int> columns;
  // Small seeds start the engine with small values; spread them out.
  for (std::uint32_t k = 1; k < 200; ++k) {
    Building building;
    building.random.seed(k * 10006721u);
    RoomGenerator generator(&building);
    // clang-format off
    auto drawn = drawFloor(building, {"BBBB",
                                      "AAAA"});
    // clang-format on
    generator.connectRooms(*drawn.floor);
    ASSERT_EQ(drawn.floor->doors.size(), 1u);
    const Door* door = drawn.floor->doors.front().get();
    // Placed by the room listed first on the floor (A, painted from row 0).
    EXPECT_EQ(door->cellA->room, drawn.rooms['A']);
    EXPECT_EQ(door->cellB->room, drawn.rooms['B']);
    EXPECT_EQ(door->cellA->col, door->cellB->col);
    columns.insert(door->cellA->col);
  }
  EXPECT_EQ(columns, (std::set<int>{0, 1, 2, 3}));
}

TEST(ConnectRooms, StairsOnlyThroughTheirColumn) {
  Building building;
  RoomGenerator generator(&building);
  // clang-format off
  auto drawn = drawFloor(building, {"v.",
                                    "BB",
                                    "^A"});
  // clang-format on
  generator.connectRooms(*drawn.floor);
  Room* low = drawn.rooms['0'];
  Room* high = drawn.rooms['1'];
  Room* a = drawn.rooms['A'];
  Room* b = drawn.rooms['B'];
  EXPECT_EQ(doorsBetween(low, b), 1);
  EXPECT_EQ(doorsBetween(low, a), 0);  // side by side in the same row
  EXPECT_EQ(doorsBetween(high, b), 1);
  EXPECT_EQ(doorsBetween(a, b), 1);
  EXPECT_EQ(drawn.floor->doors.size(), 3u);
  for (const auto& [x, y] : adjacentPairs(*drawn.floor)) EXPECT_EQ(doorsBetween(x, y), 1);
}

TEST(MergeRooms, TwoRoomsBesideAThirdKeepOneDoorToIt) {
  int merged = 0;
  int stopped = 0;
  for (std::uint32_t seed = 1; seed < 60; ++seed) {
    Building building;
    building.random.seed(seed * 10006721u);  // spread: small seeds start small
    RoomGenerator generator(&building);
    // clang-format off
    auto drawn = drawFloor(building, {"CCCCCCCCCCC",
                                      "AB........."});
    // clang-format on
    BuildingFloor& floor = *drawn.floor;
    generator.connectRooms(floor);
    ASSERT_EQ(floor.doors.size(), 3u);
    vexlo::RandomEngine peek = building.random;
    const int first = building_draws::uniformInt(peek, 0, 2);
    generator.mergeNAdjacentRooms(floor, 16);
    if (first == 2) {
      // C (11 cells) has no partner under 12 cells: merging ends at once.
      EXPECT_EQ(floor.rooms.size(), 3u) << seed;
      EXPECT_EQ(floor.doors.size(), 3u) << seed;
      ++stopped;
      continue;
    }
    ++merged;
    ASSERT_EQ(floor.rooms.size(), 2u) << seed;
    Room* c = floor.rooms[0].get();
    Room* m = floor.rooms[1].get();
    EXPECT_EQ(c->cells.size(), 11u);
    EXPECT_EQ(m->cells.size(), 2u);
    EXPECT_EQ(floor.doors.size(), 1u) << seed;
    EXPECT_EQ(doorsBetween(m, c), 1);
    EXPECT_EQ(doorsBetween(c, m), 1);
    for (TileCell* cell : m->cells) EXPECT_EQ(cell->room, m);
    // The merged room lists the cells of the first pick, then the partner's.
    const bool aFirst = first == 0;
    EXPECT_EQ(m->cells.front()->col, aFirst ? 0 : 1);
  }
  EXPECT_GT(merged, 10);
  EXPECT_GT(stopped, 5);
}

TEST(MergeRooms, NeverInvolvesAStairRoom) {
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    Building building;
    building.random.seed(seed * 10006721u);  // spread: small seeds start small
    RoomGenerator generator(&building);
    // clang-format off
    auto drawn = drawFloor(building, {"A",
                                      "^"});
    // clang-format on
    generator.connectRooms(*drawn.floor);
    generator.mergeNAdjacentRooms(*drawn.floor, 16);
    EXPECT_EQ(drawn.floor->rooms.size(), 2u);
    EXPECT_EQ(drawn.floor->doors.size(), 1u);
  }
}

TEST(MergeRooms, NeverReachesTwelveCells) {
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    Building building;
    building.random.seed(seed * 10006721u);  // spread: small seeds start small
    RoomGenerator generator(&building);
    // clang-format off
    auto drawn = drawFloor(building, {"AAAAAABBBBBB",
                                      "CDEFGHIJKLMN"});
    // clang-format on
    generator.connectRooms(*drawn.floor);
    generator.mergeNAdjacentRooms(*drawn.floor, 16);
    for (const auto& room : drawn.floor->rooms) EXPECT_LT(room->cells.size(), 12u) << seed;
    for (const auto& [x, y] : adjacentPairs(*drawn.floor)) EXPECT_EQ(doorsBetween(x, y), 1) << seed;
  }
}

TEST(SpawnZombies, DensityGivesTheExpectedCount) {
  struct Case {
    const char* picture;
    float density;
    int least, most;
  };
  const Case cases[] = {
      {"AAA", 0.0f, 0, 0},
      {"AAA", 0.5f, 1, 2},    // one, and a second half of the time
      {"AA", 10.0f, 18, 18},  // more than the free positions: every spot filled
      {"AAAA", 1.2f, 4, 5},
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
      Building building;
      building.random.seed(seed * 10006721u);  // spread: small seeds start small
      RoomGenerator generator(&building);
      auto drawn = drawFloor(building, {c.picture});
      Room& room = *drawn.rooms['A'];
      generator.spawnZombies(room, c.density, 1);
      const int n = zombiesIn(room);
      EXPECT_GE(n, c.least) << c.picture << " " << c.density;
      EXPECT_LE(n, c.most) << c.picture << " " << c.density;
      seen.insert(n);
      for (const TileCell* cell : room.cells) {
        for (const auto& p : cell->objects)
          EXPECT_EQ(static_cast<const ZombiePrototype*>(p.get())->zombieType, 1);
      }
    }
    EXPECT_TRUE(seen.count(c.least) && seen.count(c.most)) << c.picture << " " << c.density;
  }
}

TEST(SpawnZombies, NoneInStairsOrOnTakenSpots) {
  Building building;
  RoomGenerator generator(&building);
  // clang-format off
  auto drawn = drawFloor(building, {"A",
                                    "^"});
  // clang-format on
  Room& stair = *drawn.rooms['0'];
  generator.spawnZombies(stair, 5.0f, 0);
  EXPECT_EQ(zombiesIn(stair), 0);

  Room& room = *drawn.rooms['A'];
  TileCell* cell = room.cells.front();
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) cell->addLevelObject(std::make_unique<ZombiePrototype>(2), x, y);
  }
  generator.spawnZombies(room, 5.0f, 0);
  EXPECT_EQ(zombiesIn(room), 9);  // only the nine placed by hand

  // Loose things leave every spot free.
  // clang-format off
  auto drawn2 = drawFloor(building, {"A"});
  // clang-format on
  TileCell* loose = drawn2.floor->getTileCell(0, 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) loose->addFlyingObject(std::make_unique<FlyingObjectPrototype>(), x, y);
  }
  generator.spawnZombies(*drawn2.rooms['A'], 9.0f, 0);
  EXPECT_EQ(zombiesIn(*drawn2.rooms['A']), 9);
}

}  // namespace
