/*
 * Builds up, one observation at a time, what the player has seen of each floor. observe() finds
 * her room through the tile under her, notes that room and the others shown on its floor, then
 * extends the trail; the lookups read the result back.
 */
#include "game/map/FloorMapRecord.h"

#include <algorithm>
#include <cmath>

#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"

namespace vexlo::plugin_Morvalen {

bool FloorMapRecord::Floor::hasSeen(const Room* room) const {
  return std::find(seen.begin(), seen.end(), room) != seen.end();
}

bool FloorMapRecord::Floor::hasVisited(const Room* room) const {
  return std::find(visited.begin(), visited.end(), room) != visited.end();
}

void FloorMapRecord::observe(const Level& level, vexlo::Vec2f position) {
  const Tile* tile = level.getTileAt(position);
  const Room* here = tile ? tile->room : nullptr;
  // Leaving here keeps current_ at the last floor she was on.
  if (!here || !here->floor) return;  // between floors (on the stairs' way)
  current_ = here->floor;
  Floor& memory = floors_[here->floor];
  if (!memory.hasVisited(here)) memory.visited.push_back(here);
  if (!memory.hasSeen(here)) memory.seen.push_back(here);
  // Whatever the level shows on this floor is in her sight.
  for (const auto& room : here->floor->rooms)
    if (room->shown && !memory.hasSeen(room.get())) memory.seen.push_back(room.get());

  // Rounds down rather than toward zero: x = -10 gives column -1, which is rejected below, where a
  // plain cast would give column 0.
  const int col = static_cast<int>(std::floor(position.x / kCellSize));
  const int row = static_cast<int>(std::floor(position.y / kCellSize));
  if (col < 0 || row < 0 || col >= here->floor->width || row >= here->floor->height) return;
  const TileCell* cell = here->floor->getTileCell(col, row);
  // Only the last cell is compared, so walking A, B, A records all three steps.
  if (cell && cell->room == here && (memory.trail.empty() || memory.trail.back() != cell))
    memory.trail.push_back(cell);
}

const FloorMapRecord::Floor* FloorMapRecord::floor(const BuildingFloor* floor) const {
  const auto it = floors_.find(floor);
  return it == floors_.end() ? nullptr : &it->second;
}

}  // namespace vexlo::plugin_Morvalen
