/*
 * Holds generation's half of a room: resetting it, claiming its cells and answering questions
 * about its neighbours. Neighbours are found through the room pointers of each door's two cells,
 * so the cells on both sides must be claimed before the queries are used.
 */
#include "game/building/rooms/Room.h"

#include <algorithm>

#include "game/building/BuildingFloor.h"
#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/architects/Architect.h"

Room::Room() = default;
Room::~Room() = default;

void Room::init() {
  // The decorator belongs to the run time: the level makes it on the first load.
  decorator.reset();
  loadState = std::make_unique<RoomLoadState>();
  hideTimerActive = false;
  lockdownArmed = false;
  hasNote = false;
  hasTV = false;
}

void Room::setTileCells(std::vector<TileCell*>& tileCells) {
  cells = tileCells;
  // A cell has a single room pointer, so the last room to claim it wins.
  for (TileCell* cell : cells) cell->room = this;
}

std::vector<Room*> Room::getConnectedRooms() const {
  std::vector<Room*> result;
  result.reserve(doors.size());
  for (const Door* door : doors) {
    Room* a = door->cellA->room;
    // A door does not record which side is which: if cellA is ours, the neighbour is behind cellB.
    result.push_back(a == this ? door->cellB->room : a);
  }
  return result;
}

Room* Room::getConnectedRoom(std::size_t i) const {
  if (i >= doors.size()) return nullptr;
  const Door* door = doors[i];
  Room* a = door->cellA->room;
  return a == this ? door->cellB->room : a;
}

bool Room::hasDoorTo(const Room* other) const {
  for (const Door* door : doors) {
    if (door->cellA->room == other || door->cellB->room == other) return true;
  }
  return false;
}

void Room::removeLoadedLevelObject(LevelObjectPrototype* prototype) {
  if (!loadState) return;
  // Drops the list entry only; the prototype itself is not destroyed.
  std::erase(loadState->loadedObjects, prototype);
}
