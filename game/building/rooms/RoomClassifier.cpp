/*
 * Measures each room's largest rectangle, then gives out architects by that rectangle, the floor's
 * index and random draws from the building. The order of the passes matters: the special rooms and
 * the shape tests read the measured rectangles, and the last pass skips rooms that already have an
 * architect, which keeps the first and last room. Picking a special room also sets the building's
 * start or target cell.
 */
#include "game/building/rooms/RoomClassifier.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/MathUtils.h"
#include "game/building/UniformDraws.h"
#include "game/building/architects/ArchitectClassroom.h"
#include "game/building/architects/ArchitectCorridor.h"
#include "game/building/architects/ArchitectFirstRoom.h"
#include "game/building/architects/ArchitectHazardRoom.h"
#include "game/building/architects/ArchitectLastRoom.h"
#include "game/building/architects/ArchitectNarrowCorridor.h"
#include "game/building/architects/ArchitectStorage.h"
#include "game/building/architects/ArchitectStudyRoom.h"
#include "game/building/rooms/Room_stair.h"

namespace {

bool isStair(const Room* room) {
  return dynamic_cast<const Room_stair*>(room) != nullptr;
}

}  // namespace

RoomClassifier::RoomClassifier(BuildingFloor* f) : floor(f) {}

void RoomClassifier::classify() {
  measureRooms();
  const int count = floor->building->floorCount;
  if (floor->index == 0) pickSpecialRoom(true);
  // On a one-floor building this runs too and may take over the first room.
  if (floor->index == count - 1) pickSpecialRoom(false);
  classifyRemaining();
}

void RoomClassifier::measureRooms() {
  std::vector<std::vector<int>> grid;
  for (const auto& room : floor->rooms) {
    int minCol = INT_MAX, maxCol = INT_MIN, minRow = INT_MAX, maxRow = INT_MIN;
    for (const TileCell* cell : room->cells) {
      minCol = std::min(minCol, cell->col);
      maxCol = std::max(maxCol, cell->col);
      minRow = std::min(minRow, cell->row);
      maxRow = std::max(maxRow, cell->row);
    }
    // With no cells the bounds still hold their INT_MAX and INT_MIN starting values, so sizing a
    // grid from them would overflow; such a room keeps the rectangle it had.
    if (room->cells.empty()) continue;
    // The grid covers just the room's bounding box, row first: columns 3 to 5 and rows 2 to 3 give
    // 2 rows of 3 entries.
    grid.assign(maxRow - minRow + 1, std::vector<int>(maxCol - minCol + 1, 0));
    for (const TileCell* cell : room->cells) grid[cell->row - minRow][cell->col - minCol] = 1;
    room->rect = MathUtils::maxRect(grid);
    // The rectangle comes back in grid coordinates, so the box's corner is added to get floor
    // coordinates again.
    room->rect.origin.x += static_cast<float>(minCol);
    room->rect.origin.y += static_cast<float>(minRow);
  }
}

std::vector<Room*> RoomClassifier::firstRoomCandidates() const {
  std::vector<Room*> candidates;
  for (const auto& room : floor->rooms) {
    if (isStair(room.get())) continue;
    const float w = room->rect.size.width;
    const float h = room->rect.size.height;
    // 2 by 3 and 3 by 3 pass; 2 by 2 has no side of 3, and 3 by 4 is too long.
    if (w != 1 && h != 1 && w <= 3 && h <= 3 && (w == 3 || h == 3)) candidates.push_back(room.get());
  }
  if (!candidates.empty()) return candidates;
  for (const auto& room : floor->rooms) {
    if (isStair(room.get())) continue;
    if (room->rect.size.width != 1 && room->rect.size.height != 1) candidates.push_back(room.get());
  }
  if (!candidates.empty()) return candidates;
  // A floor of nothing but one-cell-wide rooms still needs a start and a
  // target; any room that is not a stair will do.
  for (const auto& room : floor->rooms) {
    if (!isStair(room.get())) candidates.push_back(room.get());
  }
  return candidates;
}

void RoomClassifier::pickSpecialRoom(bool first) {
  const std::vector<Room*> candidates = firstRoomCandidates();
  // With no room but stairs, the start or target cell is left as it was.
  if (candidates.empty()) return;
  Building* building = floor->building;
  Room* room =
      candidates[building_draws::uniformInt(building->random, 0, static_cast<int>(candidates.size()) - 1)];
  // The cast drops the half cell of an odd size: origin 4 and width 3 give 5.5, so column 5.
  const int col = static_cast<int>(room->rect.origin.x + room->rect.size.width * 0.5f);
  const int row = static_cast<int>(room->rect.origin.y + room->rect.size.height * 0.5f);
  if (first) {
    room->architect = std::make_unique<ArchitectFirstRoom>(room);
    building->startCell = floor->getTileCell(col, row);
  } else {
    room->architect = std::make_unique<ArchitectLastRoom>(room);
    building->targetCell = floor->getTileCell(col, row);
  }
}

void RoomClassifier::classifyRemaining() {
  Building* building = floor->building;
  const int i = floor->index;
  const int count = building->floorCount;
  // With 10 floors and a ratio of 0.5, hazard rooms may appear from index 5 up.
  const bool hazardAllowed = static_cast<float>(i) >= static_cast<float>(count) * building->hazardFloorRatio;
  const int threshold =
      static_cast<float>(i) >= static_cast<float>(count) * building->upperFloorRatio ? 4 : 2;
  auto draw = [building] { return building_draws::uniformInt(building->random, 0, 9); };

  for (const auto& roomPtr : floor->rooms) {
    Room* room = roomPtr.get();
    if (room->architect) continue;
    const float w = room->rect.size.width;
    const float h = room->rect.size.height;
    const int n = static_cast<int>(room->cells.size());
    // A single cell with two or more doors is a passage, so it falls through to the narrow
    // corridor.
    if (w == 1 && h == 1 && room->doors.size() == 1) {
      room->architect = std::make_unique<ArchitectStorage>(room);
    } else if (w == 1 || h == 1) {
      room->architect = std::make_unique<ArchitectNarrowCorridor>(room);
    } else if (w < 3 || h < 3) {
      // The draw is taken even where hazard rooms are not allowed, so that rule does not shift the
      // later draws made here. The hazard share is 5 in 10 with threshold 4 and 3 in 10 with
      // threshold 2.
      const int d = draw();
      if (hazardAllowed && d <= threshold) {
        room->architect = std::make_unique<ArchitectHazardRoom>(room);
      } else {
        room->architect = std::make_unique<ArchitectCorridor>(room);
      }
    } else if (static_cast<double>(n) - static_cast<double>(w) * h > 0.15 * n) {
      // Over 15% of the cells lie outside the rectangle: 20 cells around a 4 by 4 leave 4, more
      // than 3. Hazard takes 7 or 5 draws in 10 here.
      const int d = draw();
      if (hazardAllowed && d <= threshold + 2) {
        room->architect = std::make_unique<ArchitectHazardRoom>(room);
      } else if (i <= 1 || d > 7) {
        room->architect = std::make_unique<ArchitectCorridor>(room);
      } else {
        room->architect = std::make_unique<ArchitectStudyRoom>(room);
      }
    } else {
      // The strict comparison makes hazard rarer for these nearly rectangular rooms: 4 or 2 draws
      // in 10.
      const int d = draw();
      if (hazardAllowed && d < threshold) {
        room->architect = std::make_unique<ArchitectHazardRoom>(room);
      } else {
        room->architect = std::make_unique<ArchitectClassroom>(room);
      }
    }
  }
}
