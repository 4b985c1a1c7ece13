/*
 * Keeps the prototypes standing in one cell and answers questions about its free spots and doors.
 * Adding stamps the prototype with its place, and the occupancy checks read those stamps back from
 * the object list rather than from a separate grid. Door queries go through the owning room, so a
 * cell without a room has none.
 */
#include "game/building/TileCell.h"

#include <algorithm>

#include "game/building/Door.h"
#include "game/building/prototypes/FlyingObjectPrototype.h"
#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/rooms/Room.h"

TileCell::TileCell() = default;
TileCell::~TileCell() = default;

// A null prototype is ignored. Occupancy is not checked here, so callers test the position first
// where it matters.
void TileCell::addLevelObject(std::unique_ptr<LevelObjectPrototype> prototype, int x, int y) {
  if (!prototype) return;
  prototype->cell = this;
  prototype->tileX = x;
  prototype->tileY = y;
  objects.push_back(std::move(prototype));
}

void TileCell::addFlyingObject(std::unique_ptr<LevelObjectPrototype> prototype, int x, int y) {
  addLevelObject(std::move(prototype), x, y);
}

// Loose things are recognised by their type, not by which add method was used.
bool TileCell::isPositionFree(int x, int y) const {
  for (const auto& p : objects) {
    if (p->tileX == x && p->tileY == y && dynamic_cast<const FlyingObjectPrototype*>(p.get()) == nullptr) {
      return false;
    }
  }
  return true;
}

std::vector<TileCell::SubPosition> TileCell::getFreePositions() const {
  std::vector<SubPosition> result;
  result.reserve(9);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      if (isPositionFree(x, y)) result.push_back({x, y});
    }
  }
  return result;
}

void TileCell::removeLevelObject(LevelObjectPrototype* prototype) {
  // The room is told first, while the prototype still exists.
  if (room) room->removeLoadedLevelObject(prototype);
  std::erase_if(objects,
                [prototype](const std::unique_ptr<LevelObjectPrototype>& p) { return p.get() == prototype; });
}

std::vector<TileCell*> TileCell::getDoorsCells() const {
  std::vector<TileCell*> result;
  if (!room) return result;
  for (const Door* door : room->doors) {
    if (door->cellA == this) {
      result.push_back(door->cellB);
    } else if (door->cellB == this) {
      result.push_back(door->cellA);
    }
  }
  return result;
}

std::vector<TileCell::Offset> TileCell::getDoorDirs() const {
  std::vector<Offset> result;
  for (const TileCell* other : getDoorsCells()) {
    result.push_back({other->col - col, other->row - row});
  }
  return result;
}
