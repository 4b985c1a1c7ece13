// Properties every generated building must have, checked over thousands of
// seeds and every floor count from 1 to 9, against a walkable graph rebuilt
// from the finished building.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/building/Building.h"
#include "game/building/UniformDraws.h"
#include "game/building/architects/ArchitectFirstRoom.h"
#include "game/building/architects/ArchitectHazardRoom.h"
#include "game/building/architects/ArchitectLastRoom.h"
#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/prototypes/CuttableObjectPrototype.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "game/core/GameEngine.h"
#include "tests/game/building/BuildingTestSupport.h"

using namespace building_test;

namespace {

// Thousands of buildings in the normal build; fewer under the sanitizers,
// which run the suite many times slower.
constexpr int kSeedsPerFloorCount = kSanitizedBuild ? 60 : 600;

using CellKey = std::pair<int, int>;
std::set<CellKey> cellKeys(const Room& room) {
  std::set<CellKey> keys;
  for (const TileCell* c : room.cells) keys.insert({c->col, c->row});
  return keys;
}

// Doors after connectRooms (and after merges): exactly one per touching
// pair, none between rooms that do not touch.
void expectOneDoorPerAdjacentPair(const BuildingFloor& floor, const std::string& where) {
  const auto pairs = adjacentPairs(floor);
  for (const auto& [a, b] : pairs) {
    EXPECT_EQ(doorsBetween(a, b), 1) << where;
    EXPECT_EQ(doorsBetween(b, a), 1) << where;
  }
  for (const auto& door : floor.doors) {
    const Room* a = door->cellA->room;
    const Room* b = door->cellB->room;
    EXPECT_NE(a, b) << where;
    EXPECT_TRUE(pairs.count(std::minmax(a, b))) << where << ": a door between rooms that do not touch";
    EXPECT_EQ(std::abs(door->cellA->col - door->cellB->col) + std::abs(door->cellA->row - door->cellB->row),
              1)
        << where;
  }
}

// Each floor room is a prototype room, or the union of several non-stair
// prototype rooms with fewer than 12 cells together.
void expectMergesOfPrototypeRooms(const BuildingFloor& prototype, const BuildingFloor& floor,
                                  const std::string& where) {
  std::map<CellKey, const Room*> protoRoomAt;
  for (const auto& room : prototype.rooms) {
    for (const TileCell* c : room->cells) protoRoomAt[{c->col, c->row}] = room.get();
  }
  std::size_t cellsSeen = 0;
  for (const auto& room : floor.rooms) {
    std::set<const Room*> parts;
    for (const TileCell* c : room->cells) parts.insert(protoRoomAt.at({c->col, c->row}));
    std::size_t partCells = 0;
    for (const Room* p : parts) partCells += p->cells.size();
    EXPECT_EQ(partCells, room->cells.size()) << where << ": a room holds part of a prototype room";
    if (parts.size() > 1) {
      EXPECT_LT(room->cells.size(), 12u) << where;
      for (const Room* p : parts) EXPECT_FALSE(isStair(p)) << where << ": a stair room was merged";
      EXPECT_FALSE(isStair(room.get())) << where;
    } else {
      EXPECT_EQ(isStair(*parts.begin()), isStair(room.get())) << where;
    }
    cellsSeen += room->cells.size();
  }
  std::size_t protoCells = 0;
  for (const auto& room : prototype.rooms) protoCells += room->cells.size();
  EXPECT_EQ(cellsSeen, protoCells) << where;
}

bool matchesDirection(const std::string& word, int dx, int dy) {
  if (word == "right") return dx > 0;
  if (word == "left") return dx < 0;
  if (word == "up") return dy > 0;
  if (word == "down") return dy < 0;
  return false;
}

// A TV's text must read as a shortest walk toward the target: each door line
// one door closer, ending early at the first stairs or at the target.
void expectTvFollowsShortestWalk(const Room& room, const WalkGraph& graph,
                                 const std::map<const Room*, int>& toTarget, const Room* target,
                                 const std::string& where) {
  const std::vector<std::string> text = lines(room.tvText);
  if (!toTarget.count(&room)) {
    EXPECT_TRUE(text.empty()) << where << ": a sealed-off room's TV still names a way";
    return;
  }
  ASSERT_FALSE(text.empty()) << where;
  ASSERT_EQ(room.tvText.back(), '\n') << where;
  std::set<const Room*> at{&room};
  int doorLines = 0;
  bool stairs = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string& line = text[i];
    ASSERT_FALSE(stairs) << where << ": a line after the stairs";
    std::set<const Room*> next;
    if (line.rfind("Take a door ", 0) == 0) {
      const std::string word = line.substr(12);
      ++doorLines;
      for (const Room* r : at) {
        for (const auto& step : graph.steps.at(r)) {
          if (!step.door) continue;
          const TileCell* own = step.door->cellA->room == r ? step.door->cellA : step.door->cellB;
          const TileCell* other = own == step.door->cellA ? step.door->cellB : step.door->cellA;
          if (matchesDirection(word, other->col - own->col, other->row - own->row) &&
              toTarget.at(step.to) == toTarget.at(r) - 1) {
            next.insert(step.to);
          }
        }
      }
    } else if (line == "Take the stairs up" || line == "Take the stairs down") {
      stairs = true;
      const bool up = line.back() == 'p';
      for (const Room* r : at) {
        for (const auto& step : graph.steps.at(r)) {
          if (step.door) continue;
          const bool goesUp = step.to->floor->index > r->floor->index;
          if (goesUp == up && toTarget.at(step.to) == toTarget.at(r) - 1) next.insert(step.to);
        }
      }
    } else {
      FAIL() << where << ": unexpected TV line '" << line << "'";
    }
    ASSERT_FALSE(next.empty()) << where << ": line " << i << " '" << line << "' leaves every shortest walk";
    at = std::move(next);
  }
  EXPECT_LE(doorLines, 5) << where;
  if (!stairs && doorLines < 5) {
    EXPECT_TRUE(at.count(target)) << where << ": the text stops short of the target";
  }
}

// The door between two rooms of one floor, or null.
const Door* doorBetween(const Room* a, const Room* b) {
  for (const Door* door : a->doors) {
    if ((door->cellA->room == a && door->cellB->room == b) ||
        (door->cellA->room == b && door->cellB->room == a))
      return door;
  }
  return nullptr;
}

// The tile (3 col + x, 3 row + y) of a door's inner tile in `room`.
std::pair<int, int> doorwayTile(const Door* door, const Room* room) {
  const TileCell* own = door->cellA->room == room ? door->cellA : door->cellB;
  const TileCell* other = own == door->cellA ? door->cellB : door->cellA;
  return {3 * own->col + other->col - own->col + 1, 3 * own->row + other->row - own->row + 1};
}

// Whether she can walk inside `room` from tile `from` to one of `to`, on
// tiles where no blocking furniture stands (cuttable furniture she cuts from
// inside the room).
bool walksWithin(const Room* room, std::pair<int, int> from, const std::set<std::pair<int, int>>& to) {
  std::set<std::pair<int, int>> open;
  for (const TileCell* cell : room->cells) {
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        bool blocked = false;
        for (const auto& p : cell->objects) {
          blocked = blocked ||
                    (p->tileX == x && p->tileY == y && dynamic_cast<const BlockingObjectPrototype*>(p.get()));
        }
        if (!blocked) open.insert({3 * cell->col + x, 3 * cell->row + y});
      }
    }
  }
  std::set<std::pair<int, int>> seen{from};
  std::vector<std::pair<int, int>> stack{from};
  while (!stack.empty()) {
    const auto [c, r] = stack.back();
    stack.pop_back();
    if (to.count({c, r})) return true;
    for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
      const std::pair<int, int> next{c + dc, r + dr};
      if (open.count(next) && seen.insert(next).second) stack.push_back(next);
    }
  }
  return false;
}

void checkBuilding(int seed, int floorCount) {
  const std::string where = "seed " + std::to_string(seed) + ", " + std::to_string(floorCount) + " floors";
  vexlo::GameEngine::instance()->getRndEng().seed(static_cast<std::uint32_t>(seed) * 2654435761u + 1u);
  Building building;
  building.generate(seed, floorCount);
  ASSERT_EQ(building.floors.size(), static_cast<std::size_t>(floorCount)) << where;

  // The same draws without classification and route: the layout as merged,
  // made step by step as createFloors begins.
  Building layout;
  layout.random.seed(static_cast<std::uint32_t>(seed));
  layout.roomGenerator = std::make_unique<RoomGenerator>(&layout);
  layout.width = 20;
  layout.height = 13;
  layout.floorCount = floorCount;
  layout.shape = Building::LShape;
  layout.layoutPrototypeFloor();
  for (int i = 0; i < floorCount; ++i) {
    layout.floors.push_back(BuildingFloor::cloneLayout(*layout.prototypeFloor));
    layout.floors.back()->building = &layout;
    layout.floors.back()->index = i;
    layout.roomGenerator->mergeNAdjacentRooms(*layout.floors.back(),
                                              building_draws::uniformInt(layout.random, 1, 16));
  }

  const BuildingFloor& prototype = *layout.prototypeFloor;
  int stairs = 0;
  for (const auto& room : prototype.rooms) stairs += isStair(room.get());
  EXPECT_EQ(stairs, 4) << where;
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(isStair(prototype.rooms[i].get())) << where;
  expectOneDoorPerAdjacentPair(prototype, where + ", prototype floor");
  for (const auto& floor : layout.floors) {
    const std::string at = where + ", floor " + std::to_string(floor->index) + " after merges";
    expectOneDoorPerAdjacentPair(*floor, at);
    expectMergesOfPrototypeRooms(prototype, *floor, at);
    // generate lays out exactly the same rooms.
    const BuildingFloor& generated = *building.floors[floor->index];
    ASSERT_EQ(generated.rooms.size(), floor->rooms.size()) << at;
    for (std::size_t r = 0; r < floor->rooms.size(); ++r) {
      EXPECT_EQ(cellKeys(*generated.rooms[r]), cellKeys(*floor->rooms[r])) << at;
    }
  }

  // Start, target and the route.
  ASSERT_NE(building.startCell, nullptr) << where;
  ASSERT_NE(building.targetCell, nullptr) << where;
  const Room* start = building.startCell->room;
  const Room* target = building.targetCell->room;
  EXPECT_EQ(start->floor->index, 0) << where;
  EXPECT_EQ(target->floor->index, floorCount - 1) << where;
  EXPECT_TRUE(dynamic_cast<const ArchitectLastRoom*>(target->architect.get())) << where;
  if (start != target) {
    EXPECT_TRUE(dynamic_cast<const ArchitectFirstRoom*>(start->architect.get())) << where;
  }
  const auto& route = building.routeRooms;
  ASSERT_FALSE(route.empty()) << where;
  EXPECT_EQ(route.front(), start) << where;
  EXPECT_EQ(route.back(), target) << where;
  EXPECT_EQ(std::set<const Room*>(route.begin(), route.end()).size(), route.size())
      << where << ": route revisits";

  const WalkGraph graph(building);
  std::vector<std::pair<int, int>> stairLinks;  // (floor left, position key) of each climb
  for (std::size_t k = 0; k + 1 < route.size(); ++k) {
    const Room* a = route[k];
    const Room* b = route[k + 1];
    if (a->floor == b->floor) {
      EXPECT_EQ(doorsBetween(a, b), 1) << where << ": route step " << k;
    } else {
      ASSERT_TRUE(isStair(a) && isStair(b)) << where;
      EXPECT_EQ(std::abs(a->floor->index - b->floor->index), 1) << where;
      const bool walkable = std::any_of(graph.steps.at(a).begin(), graph.steps.at(a).end(),
                                        [b](const WalkGraph::Step& s) { return s.to == b && !s.door; });
      EXPECT_TRUE(walkable) << where << ": the route's stairs are blocked";
      if (b->floor->index > a->floor->index) {
        stairLinks.emplace_back(a->floor->index, a->cells.front()->col * 100 + a->cells.front()->row);
      }
    }
  }
  // The route climbs every floor once, leaving each by another stair than it came by.
  ASSERT_EQ(stairLinks.size(), static_cast<std::size_t>(floorCount - 1)) << where;
  for (std::size_t k = 0; k + 1 < stairLinks.size(); ++k) {
    EXPECT_EQ(stairLinks[k].first + 1, stairLinks[k + 1].first) << where;
    EXPECT_NE(stairLinks[k].second, stairLinks[k + 1].second) << where;
  }
  // Route rooms that do not follow each other share no door.
  for (std::size_t i = 0; i < route.size(); ++i) {
    for (std::size_t j = i + 2; j < route.size(); ++j) {
      if (route[i]->floor == route[j]->floor) {
        EXPECT_EQ(doorsBetween(route[i], route[j]), 0) << where;
      }
    }
  }

  // Nothing shorter than the route.
  const auto fromStart = graph.distancesFrom(start);
  ASSERT_TRUE(fromStart.count(target)) << where;
  EXPECT_EQ(fromStart.at(target), static_cast<int>(route.size()) - 1) << where << ": a shortcut survived";

  // Top floor: only the route's doors.
  const std::set<const Room*> onRoute(route.begin(), route.end());
  for (const auto& door : building.floors.back()->doors) {
    EXPECT_TRUE(onRoute.count(door->cellA->room) && onRoute.count(door->cellB->room)) << where;
  }

  // Stairs agree on both floors; no flags where there is no floor.
  for (std::size_t i = 0; i < building.floors.size(); ++i) {
    for (const auto& room : building.floors[i]->rooms) {
      const auto* stair = dynamic_cast<const Room_stair*>(room.get());
      if (!stair) continue;
      EXPECT_EQ(stair->cells.size(), 1u) << where;
      if (i == 0) {
        EXPECT_FALSE(stair->downBlocked) << where;
      }
      if (i + 1 == building.floors.size()) {
        EXPECT_FALSE(stair->upBlocked) << where;
        continue;
      }
      const TileCell* cell = stair->cells.front();
      const auto* up =
          dynamic_cast<const Room_stair*>(building.floors[i + 1]->getTileCell(cell->col, cell->row)->room);
      ASSERT_NE(up, nullptr) << where;
      EXPECT_EQ(stair->upBlocked, up->downBlocked) << where;
    }
  }

  // Notes, TVs and zombies.
  const auto toTarget = graph.distancesFrom(target);
  for (const auto& floor : building.floors) {
    for (const auto& room : floor->rooms) {
      const std::string at = where + ", floor " + std::to_string(floor->index);
      const Architect* architect = room->architect.get();
      const bool hintless = isStair(room.get()) || dynamic_cast<const ArchitectHazardRoom*>(architect) ||
                            dynamic_cast<const ArchitectFirstRoom*>(architect) ||
                            dynamic_cast<const ArchitectLastRoom*>(architect);
      if (hintless) {
        EXPECT_FALSE(room->hasNote) << at;
        EXPECT_FALSE(room->hasTV) << at;
      }
      if (room->hasNote) {
        EXPECT_EQ(room->noteText, onRoute.count(room.get()) ? "Keep going!\nYou are in the right path."
                                                            : "Maybe you are heading to a dead end...")
            << at;
      }
      if (room->hasTV) expectTvFollowsShortestWalk(*room, graph, toTarget, target, at);

      std::set<std::pair<const TileCell*, int>> spots;
      int zombies = 0;
      for (const TileCell* cell : room->cells) {
        for (const auto& p : cell->objects) {
          if (!dynamic_cast<const ZombiePrototype*>(p.get())) continue;
          ++zombies;
          EXPECT_TRUE(spots.insert({cell, p->tileY * 3 + p->tileX}).second)
              << at << ": two zombies on one spot";
          EXPECT_EQ(p->cell, cell) << at;
        }
      }
      if (isStair(room.get()) || room.get() == start || dynamic_cast<const ArchitectLastRoom*>(architect)) {
        EXPECT_EQ(zombies, 0) << at;
      }
    }
  }

  // Inside every room of the route she walks from where she comes in (the
  // start cell, a doorway) to where she goes on (a doorway, the target
  // computer's side).
  for (std::size_t k = 0; k < route.size(); ++k) {
    const Room* room = route[k];
    if (isStair(room)) continue;
    std::pair<int, int> in{3 * building.startCell->col + 1, 3 * building.startCell->row + 1};
    if (k > 0) {
      const Door* door = doorBetween(room, route[k - 1]);
      ASSERT_NE(door, nullptr) << where;
      in = doorwayTile(door, room);
    }
    std::set<std::pair<int, int>> out;
    if (k + 1 < route.size()) {
      const Door* door = doorBetween(room, route[k + 1]);
      ASSERT_NE(door, nullptr) << where;
      out.insert(doorwayTile(door, room));
    } else {
      const int c = 3 * building.targetCell->col + 1, r = 3 * building.targetCell->row + 1;
      out = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
    }
    EXPECT_TRUE(walksWithin(room, in, out))
        << where << ", floor " << room->floor->index << ": route room " << k << " of "
        << typeid(*room->architect).name() << " cannot be crossed from tile (" << in.first << ", "
        << in.second << ")";
  }

  // Every doorway can be passed from both sides. A slash never reaches into
  // another room, so furniture on a doorway's inner tile can be cut only from
  // its own room: it makes the door one-way. Only the start room's roadblocks
  // stand there, and she cuts them from inside.
  for (const auto& floor : building.floors) {
    for (const auto& door : floor->doors) {
      for (const TileCell* own : {door->cellA, door->cellB}) {
        const TileCell* other = own == door->cellA ? door->cellB : door->cellA;
        const int x = other->col - own->col + 1;
        const int y = other->row - own->row + 1;
        for (const auto& p : own->objects) {
          if (p->tileX != x || p->tileY != y) continue;
          const bool furniture = dynamic_cast<const CuttableObjectPrototype*>(p.get()) ||
                                 dynamic_cast<const BlockingObjectPrototype*>(p.get());
          if (!furniture) continue;
          const bool startRoadblock =
              own->room == start && dynamic_cast<const CuttableObjectPrototype*>(p.get());
          EXPECT_TRUE(startRoadblock)
              << where << ", floor " << floor->index << ": furniture on the doorway of cell (" << own->col
              << ", " << own->row << ") toward (" << other->col << ", " << other->row << "), a "
              << typeid(*p).name() << " in a " << typeid(*own->room->architect).name();
        }
      }
    }
  }
}

class BuildingInvariants : public ::testing::TestWithParam<int> {};

TEST_P(BuildingInvariants, HoldForManySeeds) {
  const int floorCount = GetParam();
  for (int k = 0; k < kSeedsPerFloorCount; ++k) {
    const int seed = 1 + k * 7919 + floorCount * 104729;
    checkBuilding(seed, floorCount);
    if (HasFailure()) {
      ADD_FAILURE() << "first failing seed " << seed << " with " << floorCount << " floors";
      return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFloorCount, BuildingInvariants, ::testing::Range(1, 10),
                         [](const auto& testInfo) { return std::to_string(testInfo.param) + "floors"; });

// Seeds at the edges of the 32-bit range and the seeds that reduce to 0.
TEST(BuildingInvariants, HoldForEdgeSeeds) {
  for (int seed : {0, 1, -1, 2147483647, -2147483647 - 1, 2147483646}) {
    for (int floors : {1, 6, 9}) {
      checkBuilding(seed, floors);
      if (HasFailure()) return;
    }
  }
}

// The TV shapes the checks above must have met: a few doors then the
// stairs, five doors with no end in sight, one door into the target room.
TEST(BuildingInvariants, TvTextsTakeEveryShape) {
  bool stairsAfterDoors = false;
  bool fiveDoors = false;
  bool oneDoorToTarget = false;
  const int buildings = kSanitizedBuild ? 40 : 200;
  for (int k = 0; k < buildings; ++k) {
    const int seed = static_cast<int>(7u + static_cast<std::uint32_t>(k) * 15485863u);
    vexlo::GameEngine::instance()->getRndEng().seed(static_cast<std::uint32_t>(k) + 1u);
    Building building;
    building.generate(seed, 6 + k % 4);
    const Room* target = building.targetCell->room;
    for (const auto& floor : building.floors) {
      for (const auto& room : floor->rooms) {
        if (!room->hasTV) continue;
        const std::vector<std::string> text = lines(room->tvText);
        if (text.size() >= 2 && text.back().rfind("Take the stairs ", 0) == 0) stairsAfterDoors = true;
        if (text.size() == 5 && text.back().rfind("Take a door ", 0) == 0) fiveDoors = true;
        if (text.size() == 1 && room->hasDoorTo(target)) oneDoorToTarget = true;
      }
    }
  }
  EXPECT_TRUE(stairsAfterDoors);
  EXPECT_TRUE(fiveDoors);
  EXPECT_TRUE(oneDoorToTarget);
}

}  // namespace
