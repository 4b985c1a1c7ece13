#pragma once
// A small hand-made floor loaded into a level without a scene:
//
//   row 2:  . B . . .      B above A's left cell, door A(1,1) - B(1,2)
//   row 1:  . A A C D      door A(2,1) - C(3,1), door C(3,1) - D(4,1)
//
// A is one cell high and two wide; D is not next to A through any door.
#include <memory>

#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/level/Level.h"

struct RoomFixture {
  RoomFixture() {
    level.init(nullptr, 11, 1);
    auto b = std::make_unique<Building>();
    auto f = std::make_unique<BuildingFloor>();
    f->building = b.get();
    f->init(6, 4);
    floor = f.get();
    b->floors.push_back(std::move(f));
    level.building = std::move(b);
    A = makeRoom({{1, 1}, {2, 1}});
    B = makeRoom({{1, 2}});
    C = makeRoom({{3, 1}});
    D = makeRoom({{4, 1}});
    floor->setDoor(floor->getTileCell(1, 1), floor->getTileCell(1, 2));
    floor->setDoor(floor->getTileCell(2, 1), floor->getTileCell(3, 1));
    floor->setDoor(floor->getTileCell(3, 1), floor->getTileCell(4, 1));
  }

  Room* makeRoom(std::initializer_list<std::pair<int, int>> positions) {
    std::vector<TileCell*> cells;
    for (auto [col, row] : positions) {
      floor->setTileCell(col, row, std::make_unique<TileCell>());
      cells.push_back(floor->getTileCell(col, row));
    }
    auto room = std::make_unique<Room>();
    room->init();
    room->setTileCells(cells);
    return floor->addRoom(std::move(room));
  }

  void load(Room* room) {
    for (int guard = 0; guard < 1000 && !room->isLoaded(); ++guard) room->preloadStep(&level);
  }

  Level level;
  BuildingFloor* floor = nullptr;
  Room* A = nullptr;
  Room* B = nullptr;
  Room* C = nullptr;
  Room* D = nullptr;
};
