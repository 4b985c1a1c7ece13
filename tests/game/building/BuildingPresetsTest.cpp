// Music, colour presets and zombies per floor, and the small buildings.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "game/building/Building.h"
#include "game/building/architects/ArchitectLastRoom.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "game/core/GameEngine.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "tests/game/building/BuildingTestSupport.h"

using namespace building_test;

namespace {

// Generates whole buildings from fixed seeds and checks each floor's music, colour preset and
// zombies, as well as buildings of zero, one and two floors. Two random streams are in play: the
// building's own seed fixes rooms, their kinds, start and target, while the engine's shared
// generator drives draws such as the presets. Most tests therefore go through a helper that seeds
// the engine just before generating. Zombies are counted over a room's cells, either of one type
// or, with a negative type, of all types.
int zombiesIn(const Room& room, int type = -1) {
  int n = 0;
  for (const TileCell* cell : room.cells) {
    for (const auto& p : cell->objects) {
      const auto* z = dynamic_cast<const ZombiePrototype*>(p.get());
      if (z && (type < 0 || z->zombieType == type)) ++n;
    }
  }
  return n;
}

// The engine generator is shared and keeps its state between calls, so it is seeded again for each
// building. That makes a result depend on the three arguments and not on which tests or builds ran
// earlier.
std::unique_ptr<Building> build(int seed, int floors, std::uint32_t engineSeed) {
  vexlo::GameEngine::instance()->getRndEng().seed(engineSeed);
  auto building = std::make_unique<Building>();
  building->generate(seed, floors);
  return building;
}

TEST(BuildingPresets, OneFloorHoldsStartAndTargetAndKeepsOnlyTheRoute) {
  for (int seed = 1; seed <= 40; ++seed) {
    auto b = build(seed, 1, 7u + seed);
    ASSERT_EQ(b->floors.size(), 1u);
    const BuildingFloor& floor = *b->floors[0];
    // A single floor is both ground and top floor, and the ground floor's preset wins over the top
    // floor's "f2_a".
    EXPECT_EQ(floor.colorPreset, "f1_0");
    EXPECT_EQ(b->startCell->floor, &floor);
    EXPECT_EQ(b->targetCell->floor, &floor);
    const std::set<const Room*> route(b->routeRooms.begin(), b->routeRooms.end());
    for (const auto& door : floor.doors) {
      EXPECT_TRUE(route.count(door->cellA->room) && route.count(door->cellB->room)) << seed;
    }
    for (const auto& room : floor.rooms) {
      // Stair rooms are still laid out in a one-floor building. With no floor above or below there
      // is nothing to block, so both flags stay false.
      if (const auto* stair = dynamic_cast<const Room_stair*>(room.get())) {
        EXPECT_FALSE(stair->upBlocked);
        EXPECT_FALSE(stair->downBlocked);
        EXPECT_FALSE(route.count(stair));  // no stairs to take
      }
    }
  }
}

TEST(BuildingPresets, TwoFloors) {
  auto b = build(5, 2, 3u);
  EXPECT_EQ(b->floors[0]->colorPreset, "f1_0");
  EXPECT_EQ(b->floors[0]->bgm, "bgm/lv1");
  EXPECT_EQ(b->floors[1]->colorPreset, "f2_a");
  EXPECT_EQ(b->floors[1]->bgm, "bgm/lv2");
  // 0.5 is exact in a float, so comparing with plain equality is fine.
  for (const auto& floor : b->floors) EXPECT_EQ(floor->bgmVolume, 0.5f);
}

// The floor below the top is forced to "f2_a" only from seven floors on.
TEST(BuildingPresets, SixAndSevenFloors) {
  // The names allowed on floors 1 and 2; the wider set below applies to floor 4. Floors 0, 3 and
  // the top have fixed presets.
  const std::set<std::string> lower{"f1_a", "f1_b", "f1_c"};
  const std::set<std::string> upper{"f1_a", "f1_b", "f1_c", "f2_b", "f2_c"};
  std::set<std::string> seenBelowTopOfSix;
  // The building seed stays at 11 and only the engine seed changes, so differences in presets
  // between rounds come from the engine's draws.
  for (std::uint32_t engineSeed = 1; engineSeed <= 60; ++engineSeed) {
    auto six = build(11, 6, engineSeed);
    EXPECT_EQ(six->floors[0]->colorPreset, "f1_0");
    EXPECT_TRUE(lower.count(six->floors[1]->colorPreset));
    EXPECT_TRUE(lower.count(six->floors[2]->colorPreset));
    EXPECT_EQ(six->floors[3]->colorPreset, "f2_c");
    EXPECT_TRUE(upper.count(six->floors[4]->colorPreset));
    EXPECT_EQ(six->floors[5]->colorPreset, "f2_a");
    seenBelowTopOfSix.insert(six->floors[4]->colorPreset);
    // The lower half plays the first track: floors 0 to 2 of six, just as floor 0 of two.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(six->floors[i]->bgm, i < 3 ? "bgm/lv1" : "bgm/lv2");

    // The helper seeds the engine again, so the draws made for the six-floor building do not shift
    // these.
    auto seven = build(11, 7, engineSeed);
    EXPECT_EQ(seven->floors[3]->colorPreset, "f2_c");
    EXPECT_TRUE(upper.count(seven->floors[4]->colorPreset));
    EXPECT_EQ(seven->floors[5]->colorPreset, "f2_a");
    EXPECT_EQ(seven->floors[6]->colorPreset, "f2_a");
  }
  // Equality asks for more than membership: over the 60 rounds each of the five names must turn up
  // at least once.
  EXPECT_EQ(seenBelowTopOfSix, upper);
}

TEST(BuildingPresets, ZombiesFollowThePreset) {
  for (int seed = 1; seed <= 30; ++seed) {
    // Gives 6 to 9 floors; seed 1, for example, builds 7 floors with engine seed 101.
    auto b = build(seed, 6 + seed % 4, 100u + seed);
    const Room* start = b->startCell->room;
    for (const auto& floor : b->floors) {
      for (const auto& room : floor->rooms) {
        const int n = static_cast<int>(room->cells.size());
        // Stair rooms are tested first because they stay empty under every preset and must not
        // reach the minimums below.
        if (isStair(room.get())) {
          EXPECT_EQ(zombiesIn(*room), 0);
        } else if (floor->colorPreset == "f2_c") {
          // At least one type 0 zombie per cell. It is a lower bound, so extra zombies do not fail
          // it.
          EXPECT_GE(zombiesIn(*room, 0), n) << seed;
        } else if (floor->colorPreset == "f2_a") {
          // The target's room is on the top floor, which has this preset, so it needs an exception
          // from the minimum.
          if (dynamic_cast<const ArchitectLastRoom*>(room->architect.get())) {
            EXPECT_EQ(zombiesIn(*room), 0);
          } else {
            // The cast drops the fraction: a room of 3 cells needs at least 4 zombies (4.5 cut
            // down), a room of 1 cell at least 1.
            EXPECT_GE(zombiesIn(*room, 0), static_cast<int>(1.5f * n)) << seed;
          }
        } else if (floor->index == 0) {
          EXPECT_EQ(zombiesIn(*room, 1), 0);  // no fast zombies on the ground floor
          EXPECT_EQ(zombiesIn(*room, 2), 0);
          // The door test runs on the finished building, so it covers the rooms she can step into
          // directly from the start.
          if (room.get() == start || room->hasDoorTo(start)) {
            EXPECT_EQ(zombiesIn(*room), 0) << seed;
          }
        }
      }
    }
  }
}

// With no floors there is no cell to start from, so the start stays null and the route empty
// instead of generation failing.
TEST(BuildingPresets, NoFloorsWithoutAFloorCount) {
  Building building;
  building.generate(3, 0);
  EXPECT_TRUE(building.floors.empty());
  EXPECT_EQ(building.startCell, nullptr);
  EXPECT_TRUE(building.routeRooms.empty());
}

// generate(seed) builds the floors the player's mission asks for.
TEST(BuildingPresets, GenerateTakesTheMissionFloorsFromTheStoredData) {
  vexlo::GameEngine* engine = vexlo::GameEngine::instance();
  // Without player data there is no mission to read, and the one-argument generate then builds
  // nothing.
  engine->setPlayerData(nullptr);
  Building withoutData;
  withoutData.generate(3);
  EXPECT_TRUE(withoutData.floors.empty());

  // Static, so the store lives until the program ends and outlasts the player data built on it.
  static engine::KeyValueStore store(std::filesystem::path(::testing::TempDir()) /
                                     "building_presets_store.dat");
  auto* data = new PlayerPersistentData_Morvalen(store, vexlo::XxteaKey{1, 2, 3, 4});
  data->missionFloors = 3;
  engine->setPlayerData(data);
  Building building;
  // The same seed as above gave no floors, so the three floors here come from missionFloors, not
  // from the seed.
  building.generate(3);
  EXPECT_EQ(building.floors.size(), 3u);
  EXPECT_EQ(building.floorCount, 3);
  EXPECT_EQ(building.targetCell->floor->index, 2);
  // The engine is shared by all tests; leaving the data set would let this mission reach later
  // ones.
  engine->setPlayerData(nullptr);
}

// createFloors is the whole generation up to the TVs and notes: kinds, start
// and target, presets, zombies and the route with its cuts, as generate makes them.
TEST(BuildingPresets, CreateFloorsRunsThroughTheRoute) {
  auto generated = build(4711, 5, 3u);

  // The build above used up engine draws. Seeding with 3 again gives the direct call the same
  // sequence, without which presets could differ.
  vexlo::GameEngine::instance()->getRndEng().seed(3u);
  Building direct;
  // These two steps prepare what createFloors relies on: the building's own random stream, seeded
  // with the same 4711, and the room generator. Both must come before the call.
  direct.random.seed(4711u);
  direct.roomGenerator = std::make_unique<RoomGenerator>(&direct);
  direct.createFloors(20, 13, 5, Building::LShape);

  ASSERT_EQ(direct.floors.size(), 5u);
  ASSERT_NE(direct.startCell, nullptr);
  ASSERT_NE(direct.targetCell, nullptr);
  EXPECT_EQ(direct.targetCell->floor->index, 4);
  // The sizes must match before front and back are read.
  ASSERT_EQ(direct.routeRooms.size(), generated->routeRooms.size());
  EXPECT_EQ(direct.routeRooms.front(), direct.startCell->room);
  EXPECT_EQ(direct.routeRooms.back(), direct.targetCell->room);
  int zombies = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    const BuildingFloor& a = *direct.floors[i];
    const BuildingFloor& b = *generated->floors[i];
    EXPECT_EQ(a.colorPreset, b.colorPreset);
    EXPECT_EQ(a.bgm, b.bgm);
    // Cutting a shortcut removes a door, so equal counts per floor show that both ways made as
    // many cuts.
    EXPECT_EQ(a.doors.size(), b.doors.size()) << "floor " << i << ": the cuts differ";
    ASSERT_EQ(a.rooms.size(), b.rooms.size());
    for (std::size_t r = 0; r < a.rooms.size(); ++r) {
      // Checked with an assertion because typeid on a dereferenced null pointer throws.
      ASSERT_NE(a.rooms[r]->architect, nullptr);
      EXPECT_EQ(typeid(*a.rooms[r]->architect), typeid(*b.rooms[r]->architect));
      EXPECT_EQ(a.rooms[r]->hasNote, b.rooms[r]->hasNote);
      EXPECT_EQ(a.rooms[r]->tvText, b.rooms[r]->tvText);
      zombies += zombiesIn(*a.rooms[r]);
    }
  }
  // Zombies are not compared room by room; this makes sure createFloors placed some at all.
  EXPECT_GT(zombies, 0);
}

// Uses one building seed with two engine seeds. Room order, cell order and room kinds must all
// agree, so an engine draw that slipped into the layout would show up here.
TEST(BuildingPresets, SameSeedSameLayoutWhateverTheEngineDraws) {
  auto a = build(77, 8, 1u);
  auto b = build(77, 8, 99u);
  for (std::size_t i = 0; i < 8; ++i) {
    // The loops below index both buildings with the same numbers, so a difference in size has to
    // stop the test.
    ASSERT_EQ(a->floors[i]->rooms.size(), b->floors[i]->rooms.size());
    for (std::size_t r = 0; r < a->floors[i]->rooms.size(); ++r) {
      const Room& ra = *a->floors[i]->rooms[r];
      const Room& rb = *b->floors[i]->rooms[r];
      ASSERT_EQ(ra.cells.size(), rb.cells.size());
      for (std::size_t k = 0; k < ra.cells.size(); ++k) {
        EXPECT_EQ(ra.cells[k]->col, rb.cells[k]->col);
        EXPECT_EQ(ra.cells[k]->row, rb.cells[k]->row);
      }
      EXPECT_EQ(typeid(*ra.architect), typeid(*rb.architect));  // kinds come before any engine draw
    }
  }
  EXPECT_EQ(a->startCell->col, b->startCell->col);
  EXPECT_EQ(a->targetCell->row, b->targetCell->row);
}

}  // namespace
