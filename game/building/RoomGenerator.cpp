/*
 * Works in steps that build on each other: painting claims free cells through their room pointer,
 * connecting reads those pointers to find which rooms touch, and merging picks its partners from
 * the doors that connecting placed. Painted rooms must be on the floor before they are connected.
 * Zombies go on the free sub-positions of a room whose cells are already set. The random steps
 * share one engine in the building, so adding, dropping or reordering a draw shifts whatever is
 * drawn after it.
 */
#include "game/building/RoomGenerator.h"

#include <algorithm>
#include <vector>

#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/UniformDraws.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "game/building/rooms/Room_stair.h"

namespace {

// The test is on the dynamic type, so a null room counts as no stair.
bool isStair(const Room* room) {
  return dynamic_cast<const Room_stair*>(room) != nullptr;
}

// Claims the cell at (col, row) for room when it exists and is free.
bool claim(BuildingFloor& floor, Room* room, std::vector<TileCell*>& list, int col, int row) {
  if (col < 0 || row < 0 || col >= floor.width || row >= floor.height) return false;
  TileCell* cell = floor.getTileCell(col, row);
  if (!cell || cell->room) return false;
  // Ownership is written at once, so a later claim in the same pass sees the cell as taken and
  // cannot list it twice.
  cell->room = room;
  list.push_back(cell);
  return true;
}

}  // namespace

RoomGenerator::RoomGenerator(Building* b) : building(b) {}

// Grows in rounds, each widening the whole shape by up to one cell along an axis. The size is
// checked between rounds, so a room can overshoot: with both rates 1 and size 2 on open ground,
// one cell becomes 3 sideways and then 9 vertically.
std::unique_ptr<Room> RoomGenerator::paintRoomFromPoint(BuildingFloor& floor, int col, int row, int size,
                                                        float growX, float growY) {
  auto room = std::make_unique<Room>();
  room->init();
  std::vector<TileCell*> list;
  TileCell* start = floor.getTileCell(col, row);
  start->room = room.get();
  list.push_back(start);
  float ax = 0.0f;
  float ay = 0.0f;
  while (static_cast<int>(list.size()) < size) {
    // Adds up growth until one axis reaches 1; with both rates at 0 this would not end. With growX
    // 0.5 and growY 1, the first round has ax 0.5 and grows both ways, leaving ax at -0.5; the
    // second brings ax to 0 and grows vertically alone, so sideways growth comes every other
    // round.
    while (ax < 1.0f && ay < 1.0f) {
      ax += growX;
      ay += growY;
    }
    bool grew = false;
    if (ax > 0.0f) {
      ax -= 1.0f;
      // The count is fixed before the pass so that cells claimed in it do not spread further in
      // the same pass. Indexing is needed too, since claiming appends to the list and may move its
      // storage.
      const std::size_t before = list.size();
      for (std::size_t k = 0; k < before; ++k) {
        const int c = list[k]->col;
        const int r = list[k]->row;
        grew |= claim(floor, room.get(), list, c + 1, r);
        grew |= claim(floor, room.get(), list, c - 1, r);
      }
    }
    if (ay > 0.0f) {
      ay -= 1.0f;
      const std::size_t before = list.size();
      for (std::size_t k = 0; k < before; ++k) {
        const int c = list[k]->col;
        const int r = list[k]->row;
        grew |= claim(floor, room.get(), list, c, r + 1);
        grew |= claim(floor, room.get(), list, c, r - 1);
      }
    }
    // Without this exit, a room hemmed in below its wanted size would loop forever.
    if (!grew) break;
  }
  room->setTileCells(list);
  return room;
}

// First gathers, for each room, the cell pairs along which it touches each other room, then draws
// one pair per contact for the door. Contacts stay in the order they are met, which keeps the
// order of draws repeatable for a seed.
void RoomGenerator::connectRooms(BuildingFloor& floor) {
  struct Contact {
    Room* other;
    std::vector<std::pair<TileCell*, TileCell*>> pairs;
  };
  std::vector<std::vector<Contact>> contacts(floor.rooms.size());
  for (std::size_t i = 0; i < floor.rooms.size(); ++i) {
    Room* room = floor.rooms[i].get();
    const bool roomIsStair = isStair(room);
    for (TileCell* cell : room->cells) {
      for (TileCell* neighbour : floor.getNeighborCells(cell->col, cell->row)) {
        Room* other = neighbour->room;
        if (other == room || other == nullptr) continue;
        // Stairs are reached only from the cell straight in front of them.
        if ((roomIsStair || isStair(other)) && neighbour->col != cell->col) continue;
        auto it = std::find_if(contacts[i].begin(), contacts[i].end(),
                               [other](const Contact& c) { return c.other == other; });
        if (it == contacts[i].end()) {
          contacts[i].push_back({other, {}});
          it = contacts[i].end() - 1;
        }
        it->pairs.emplace_back(cell, neighbour);
      }
    }
  }
  for (std::size_t i = 0; i < floor.rooms.size(); ++i) {
    Room* room = floor.rooms[i].get();
    for (const Contact& contact : contacts[i]) {
      // Each ordinary contact is recorded from both sides, so the second room to come up finds the
      // door already there and is skipped without a draw.
      if (contact.other->hasDoorTo(room)) continue;
      const int k =
          building_draws::uniformInt(building->random, 0, static_cast<int>(contact.pairs.size()) - 1);
      floor.setDoor(contact.pairs[k].first, contact.pairs[k].second);
    }
  }
}

// A pass that draws a stair room is used up without a merge, while a room with no suitable partner
// ends the remaining passes too.
void RoomGenerator::mergeNAdjacentRooms(BuildingFloor& floor, int n) {
  for (int pass = 0; pass < n; ++pass) {
    if (floor.rooms.size() < 2) return;
    Room* a =
        floor.rooms[building_draws::uniformInt(building->random, 0, static_cast<int>(floor.rooms.size()) - 1)]
            .get();
    if (isStair(a)) continue;

    std::vector<std::pair<Room*, Door*>> candidates;
    for (Door* door : a->doors) {
      Room* b = door->cellA->room == a ? door->cellB->room : door->cellA->room;
      if (isStair(b)) continue;
      // A merged room has at most 11 cells: 5 + 6 is accepted, 6 + 6 is not.
      if (a->cells.size() + b->cells.size() >= 12) continue;
      candidates.emplace_back(b, door);
    }
    if (candidates.empty()) return;
    auto [b, shared] =
        candidates[building_draws::uniformInt(building->random, 0, static_cast<int>(candidates.size()) - 1)];

    auto merged = std::make_unique<Room>();
    merged->init();
    std::vector<TileCell*> mergedCells = a->cells;
    mergedCells.insert(mergedCells.end(), b->cells.begin(), b->cells.end());
    // Must come before the old rooms are destroyed: doors find their rooms through the cells, so
    // handing the cells over also redirects the kept doors.
    merged->setTileCells(mergedCells);
    for (Door* door : a->doors) {
      if (door != shared) merged->doors.push_back(door);
    }
    for (Door* door : b->doors) {
      if (door != shared) merged->doors.push_back(door);
    }

    // Only the door between the two halves is dropped, as both its cells now lie in one room. Once
    // the two erasures below are done, a and b dangle and must not be used.
    std::erase_if(floor.doors, [gone = shared](const std::unique_ptr<Door>& d) { return d.get() == gone; });
    std::erase_if(floor.rooms, [a](const std::unique_ptr<Room>& r) { return r.get() == a; });
    std::erase_if(floor.rooms, [gone = b](const std::unique_ptr<Room>& r) { return r.get() == gone; });

    // A room that touched both halves now has two doors to the merged room;
    // the one listed first on the floor goes.
    std::size_t i = 0;
    while (i + 1 < floor.doors.size()) {
      Door* di = floor.doors[i].get();
      bool removed = false;
      for (std::size_t j = i + 1; j < floor.doors.size(); ++j) {
        const Door* dj = floor.doors[j].get();
        const Room* ia = di->cellA->room;
        const Room* ib = di->cellB->room;
        const Room* ja = dj->cellA->room;
        const Room* jb = dj->cellB->room;
        if ((ia == ja && ib == jb) || (ia == jb && ib == ja)) {
          floor.removeDoor(di);
          removed = true;
          break;
        }
      }
      // After a removal the index stays, because the next door has moved into this place.
      if (!removed) ++i;
    }
    floor.addRoom(std::move(merged));
  }
}

// The whole part of cells * density is placed for certain and the fraction becomes the chance of
// one more: 5 cells at 0.5 give 2.5, so two zombies and a third about half the time. Placing ends
// early when the free spots run out.
void RoomGenerator::spawnZombies(Room& room, float density, int type) {
  if (isStair(&room)) return;
  struct Spot {
    TileCell* cell;
    int x;
    int y;
  };
  // The free positions of every cell in getFreePositions order (y outer, x inner).
  std::vector<Spot> spots;
  spots.reserve(room.cells.size() * 9);
  for (TileCell* cell : room.cells) {
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        if (cell->isPositionFree(x, y)) spots.push_back({cell, x, y});
      }
    }
  }
  float c = static_cast<float>(room.cells.size()) * density;
  auto place = [&] {
    const int k = building_draws::uniformInt(building->random, 0, static_cast<int>(spots.size()) - 1);
    const Spot spot = spots[k];
    spot.cell->addLevelObject(std::make_unique<ZombiePrototype>(type), spot.x, spot.y);
    // Removing the spot keeps two zombies off the same position without asking the cell again.
    spots.erase(spots.begin() + k);
  };
  while (!spots.empty()) {
    if (c >= 1.0f) {
      place();
      c -= 1.0f;
    } else if (c > 0.0f) {
      if (building_draws::uniformReal(building->random) <= c) place();
      break;
    } else {
      break;
    }
  }
}
