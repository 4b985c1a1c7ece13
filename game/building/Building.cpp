/*
 * Builds a stack of floors from a seed and a floor count. generate seeds the random source and
 * calls createFloors, which lays out one prototype floor, clones it for each storey, merges rooms,
 * furnishes them, places zombies and runs the route processor. These stages share one random
 * sequence, so adding, dropping or moving a draw can change what is generated after it. Colour
 * presets and the hazard rooms' zombie factor come from the engine's random source instead. TVs
 * and notes are set up last, because the route processor decides which rooms have them.
 */
#include "game/building/Building.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/building/BuildingGraphProcessor.h"
#include "game/building/UniformDraws.h"
#include "game/building/architects/Architect.h"
#include "game/building/architects/ArchitectHazardRoom.h"
#include "game/building/architects/ArchitectLastRoom.h"
#include "game/building/rooms/Room_stair.h"
#include "game/core/GameEngine.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

namespace {

bool isStair(const Room* room) {
  return dynamic_cast<const Room_stair*>(room) != nullptr;
}

int engineIndex(int count) {
  return static_cast<int>(vexlo::GameEngine::instance()->getRandom_u_i(0, count - 1));
}

}  // namespace

Building::Building() = default;

// Floors (and with them rooms, doors, cells and prototypes) go first, the
// room generator last.
Building::~Building() {
  prototypeFloor.reset();
  floors.clear();
}

void Building::generate(int s) {
  int count = 0;
  // With no stored data, or data of another type, count stays 0 and the building gets a prototype
  // floor but no storeys.
  if (auto* data =
          dynamic_cast<PlayerPersistentData_Morvalen*>(vexlo::GameEngine::instance()->getPlayerData())) {
    count = data->missionFloors;
  }
  generate(s, count);
}

void Building::generate(int s, int count) {
  seed = s;
  random.seed(static_cast<std::uint32_t>(s));  // seeds with s mod (2^31 - 1), 0 becoming 1
  // createFloors needs the generator for painting, connecting and merging rooms, so it must exist
  // first.
  roomGenerator = std::make_unique<RoomGenerator>(this);
  createFloors(20, 13, count, LShape);

  // The route processor can flag ground-floor rooms too, but starting at 1 leaves those without a
  // TV or note being set up.
  for (std::size_t i = 1; i < floors.size(); ++i) {
    for (auto& room : floors[i]->rooms) {
      if (!room->architect) continue;
      if (room->hasTV) room->architect->setupTV();
      if (room->hasNote) room->architect->setupNote();
    }
  }
}

void Building::createFloors(int w, int h, int count, BuildingShape s) {
  width = w;
  height = h;
  floorCount = count;
  shape = s;
  // The old floors go, and with them whatever pointed into them.
  startCell = nullptr;
  targetCell = nullptr;
  routeRooms.clear();
  layoutPrototypeFloor();
  floors.clear();
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<BuildingFloor> floor = BuildingFloor::cloneLayout(*prototypeFloor);
    floor->building = this;
    floor->index = i;
    floors.push_back(std::move(floor));
    // Each storey draws its own number of merges, so clones of one layout can end up with
    // different rooms. floor is null after the move, hence floors.back().
    const int merges = building_draws::uniformInt(random, 1, 16);
    roomGenerator->mergeNAdjacentRooms(*floors.back(), merges);
  }

  for (auto& floor : floors) {
    floor->classifier->classify();
    for (auto& room : floor->rooms) {
      // Stair rooms are left out here but not in the pass after the route, which takes any room
      // with an architect.
      if (!isStair(room.get()) && room->architect) room->architect->generateProtoTypes();
    }
  }
  // Runs before the route processor cuts any door, so the rooms beside the start are looked up
  // with every door still standing.
  setupZombiesAndColorPresets();
  if (startCell && targetCell) {
    BuildingGraphProcessor processor(this);
    processor.run();
  }
  for (auto& floor : floors) {
    for (auto& room : floor->rooms) {
      if (room->architect) room->architect->generateProtoTypesAfterGraph();
    }
  }
}

void Building::layoutPrototypeFloor() {
  prototypeFloor = std::make_unique<BuildingFloor>();
  prototypeFloor->building = this;
  prototypeFloor->init(width, height);
  BuildingFloor& floor = *prototypeFloor;
  if (shape == LShape) genL_ShapeFloor(floor);

  // Stairs: walk in from the grid's edge and stop just short of the footprint.
  struct Walker {
    int col, row, dcol, drow;
  };
  // On a 20 x 13 grid the walkers take columns 6 and 13, each from both edges. If the first cell
  // met in column 6 is at row 3, the walker steps back and the stair goes to row 2.
  const Walker walkers[4] = {{width / 3, 0, 0, 1},
                             {width / 3, height - 1, 0, -1},
                             {2 * width / 3, 0, 0, 1},
                             {2 * width / 3, height - 1, 0, -1}};
  for (const Walker& w : walkers) {
    int col = w.col;
    int row = w.row;
    while (col >= 0 && row >= 0 && col < width && row < height && !floor.getTileCell(col, row)) {
      col += w.dcol;
      row += w.drow;
    }
    // The walker crossed the whole grid without meeting a cell, so it places no stair.
    if (col < 0 || row < 0 || col >= width || row >= height) continue;
    col -= w.dcol;
    row -= w.drow;
    if (col < 0 || row < 0 || col >= width || row >= height) continue;  // footprint touches the edge
    floor.setTileCell(col, row, std::make_unique<TileCell>());
    auto stair = std::make_unique<Room_stair>(Room_stair::Direction{w.dcol, w.drow});
    stair->init();
    std::vector<TileCell*> stairCells{floor.getTileCell(col, row)};
    stair->setTileCells(stairCells);
    floor.addRoom(std::move(stair));
  }

  // Rooms, painted from random free cells until every cell has one.
  for (std::vector<TileCell*> free = floor.getNotOwnedCells(); !free.empty();
       free = floor.getNotOwnedCells()) {
    // The free cells are listed anew each round, so the loop ends only if every painted room
    // claims at least one of them.
    const int i = building_draws::uniformInt(random, 0, static_cast<int>(free.size()) - 1);
    const int col = free[i]->col;
    const int row = free[i]->row;
    const int size = building_draws::uniformInt(random, 2, 8);
    // Drawn into locals because C++ leaves the evaluation order of arguments open; inside the call
    // the two draws could trade places. A draw of 0.5 becomes 0.75.
    const float u = building_draws::uniformReal(random);
    const float v = building_draws::uniformReal(random);
    floor.addRoom(roomGenerator->paintRoomFromPoint(floor, col, row, size, u * 0.5f + 0.5f, v * 0.5f + 0.5f));
  }
  roomGenerator->connectRooms(floor);
}

// Forms the L from two overlapping bars. On a 20 x 13 grid splitRow is 3 to 7 and splitCol 6 to
// 12: splitRow 7 fills rows 1 to 6 and splitRow 3 rows 3 to 11, while splitCol 6 fills columns 1
// to 5 and splitCol 12 columns 12 to 18. The outermost ring stays empty, which leaves space for
// the stairs.
void Building::genL_ShapeFloor(BuildingFloor& floor) {
  const int splitRow =
      building_draws::uniformInt(random, static_cast<int>(height * 0.3), static_cast<int>(height * 0.6));
  const int splitCol =
      building_draws::uniformInt(random, static_cast<int>(width * 0.3), static_cast<int>(width * 0.6));
  if (splitRow > height * 0.5) {
    initFloorCellRect(floor, 1, 1, width - 2, splitRow - 1);
  } else {
    initFloorCellRect(floor, 1, splitRow, width - 2, height - splitRow - 1);
  }
  if (splitCol < width * 0.5) {
    initFloorCellRect(floor, 1, 1, splitCol - 1, height - 2);
  } else {
    initFloorCellRect(floor, splitCol, 1, width - splitCol - 1, height - 2);
  }
}

void Building::initFloorCellRect(BuildingFloor& floor, int col, int row, int cols, int rows) {
  // std::clamp needs an upper bound no lower than its lower one, which an empty grid would break.
  if (floor.width <= 0 || floor.height <= 0) return;
  for (int r = row; r < row + rows; ++r) {
    const int rr = std::clamp(r, 0, floor.height - 1);
    for (int c = col; c < col + cols; ++c) {
      const int cc = std::clamp(c, 0, floor.width - 1);
      // A cell already there is kept, so the bars of the L may overlap.
      if (!floor.getTileCell(cc, rr)) floor.setTileCell(cc, rr, std::make_unique<TileCell>());
    }
  }
}

void Building::setupZombiesAndColorPresets() {
  const int n = static_cast<int>(floors.size());
  const int half = n / 2;
  for (auto& floor : floors) {
    floor->bgm = floor->index < half ? "bgm/lv1" : "bgm/lv2";
    floor->bgmVolume = 0.5f;
  }
  static const char* const kLower[] = {"f1_a", "f1_b", "f1_c"};
  static const char* const kUpper[] = {"f1_a", "f1_b", "f1_c", "f2_b", "f2_c"};
  Room* startRoom = startCell ? startCell->room : nullptr;

  for (auto& floorPtr : floors) {
    BuildingFloor& floor = *floorPtr;
    const int a = floor.index;
    // The order of the tests settles small buildings: a lone floor is f1_0, and of two floors the
    // upper is f2_a although it also equals half. Seven floors give f1_0, two draws from kLower,
    // f2_c, one draw from kUpper, then f2_a twice.
    if (a == 0) {
      floor.colorPreset = "f1_0";
    } else if (a == n - 1) {
      floor.colorPreset = "f2_a";
    } else if (a == n - 2 && n > 6) {
      floor.colorPreset = "f2_a";
    } else if (a == half) {
      floor.colorPreset = "f2_c";
    } else if (a < half) {
      floor.colorPreset = kLower[engineIndex(3)];
    } else {
      floor.colorPreset = kUpper[engineIndex(5)];
    }

    // Floors that drew f2_c from kUpper land here as well as the middle one. This branch and the
    // next also fill stair rooms; the last one skips them.
    if (floor.colorPreset == "f2_c") {
      for (auto& room : floor.rooms) roomGenerator->spawnZombies(*room, 1.2f, 0);
    } else if (floor.colorPreset == "f2_a") {
      for (auto& room : floor.rooms) {
        if (dynamic_cast<ArchitectLastRoom*>(room->architect.get())) continue;
        roomGenerator->spawnZombies(*room, 1.5f, 0);
        roomGenerator->spawnZombies(*room, 0.2f, 1);
        roomGenerator->spawnZombies(*room, 0.05f, 2);
      }
    } else {
      // Index 5 of 8 floors gives 0.625, so an ordinary room gets 0.6, 0.1 and 0.01 for the last
      // arguments 0, 1 and 2. A hazard room with m = 3 gets three times as much.
      const float r = static_cast<float>(a) / static_cast<float>(n);
      std::vector<Room*> besideStart;
      if (a == 0 && startRoom) besideStart = startRoom->getConnectedRooms();
      for (auto& roomPtr : floor.rooms) {
        Room* room = roomPtr.get();
        if (isStair(room) || dynamic_cast<ArchitectLastRoom*>(room->architect.get())) continue;
        if (a == 0 && (room == startRoom ||
                       std::find(besideStart.begin(), besideStart.end(), room) != besideStart.end())) {
          continue;
        }
        const double m = dynamic_cast<ArchitectHazardRoom*>(room->architect.get())
                             ? vexlo::GameEngine::instance()->getRandom_u_f(2.0f, 4.0f)
                             : 1.0;
        double normal;
        if (a == 0) {
          normal = m * 0.1;
        } else if (r < 0.5f) {
          normal = m * 0.4;
        } else if (r < 0.75f) {
          normal = m * 0.6;
        } else {
          normal = m * 0.8;
        }
        roomGenerator->spawnZombies(*room, static_cast<float>(normal), 0);
        if (a > 0) roomGenerator->spawnZombies(*room, static_cast<float>(r < 0.75f ? m * 0.1 : m * 0.3), 1);
        if (r > 0.5f && r < 0.75f) {
          roomGenerator->spawnZombies(*room, static_cast<float>(m * 0.01), 2);
        } else if (r >= 0.75f) {
          roomGenerator->spawnZombies(*room, static_cast<float>(m * 0.02), 2);
        }
      }
    }
  }
}
