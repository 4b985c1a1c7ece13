/*
 * Holds one storey's cells, rooms and doors and keeps the links between them in step. The floor
 * owns all three, while rooms and doors refer to each other by plain pointers, which survive
 * growth of the vectors because each object has its own allocation. Build in the order cells,
 * rooms, doors, since a door is registered through the rooms of its two cells.
 */
#include "game/building/BuildingFloor.h"

#include <algorithm>

#include "game/building/rooms/Room_stair.h"
#include "game/core/GameEngine.h"
#include "game/core/grading/GameColorManager.h"

BuildingFloor::BuildingFloor() : classifier(std::make_unique<RoomClassifier>(this)) {}

// Rooms go before the cells they point at; doors are plain records.
BuildingFloor::~BuildingFloor() {
  rooms.clear();
  doors.clear();
  cells.clear();
}

void BuildingFloor::init(int w, int h) {
  // Without the clear, resize would keep old cells in the entries it retains.
  cells.clear();
  cells.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  width = w;
  height = h;
}

void BuildingFloor::setTileCell(int col, int row, std::unique_ptr<TileCell> cell) {
  cell->col = col;
  cell->row = row;
  cell->floor = this;
  cells[col + row * width] = std::move(cell);
}

std::vector<TileCell*> BuildingFloor::getNeighborCells(int col, int row) const {
  static constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  std::vector<TileCell*> result;
  result.reserve(4);
  for (const auto& step : kSteps) {
    const int c = col + step[0];
    const int r = row + step[1];
    // Must come before the lookup: with width 20, column -1 of row 1 would give entry 19, the end
    // of row 0.
    if (c < 0 || r < 0 || c >= width || r >= height) continue;
    if (TileCell* cell = getTileCell(c, r)) result.push_back(cell);
  }
  return result;
}

std::vector<TileCell*> BuildingFloor::getNotOwnedCells() const {
  std::vector<TileCell*> result;
  for (const auto& cell : cells) {
    if (cell && cell->room == nullptr) result.push_back(cell.get());
  }
  return result;
}

Room* BuildingFloor::addRoom(std::unique_ptr<Room> room) {
  room->floor = this;
  rooms.push_back(std::move(room));
  return rooms.back().get();
}

Door* BuildingFloor::setDoor(TileCell* a, TileCell* b) {
  auto door = std::make_unique<Door>(Door{this, a, b});
  Door* raw = door.get();
  a->room->doors.push_back(raw);
  b->room->doors.push_back(raw);
  doors.push_back(std::move(door));
  return raw;
}

void BuildingFloor::removeDoor(Door* door) {
  std::erase(door->cellA->room->doors, door);
  std::erase(door->cellB->room->doors, door);
  // This destroys the door, so it follows the two lines that read its cells.
  std::erase_if(doors, [door](const std::unique_ptr<Door>& d) { return d.get() == door; });
}

// Copies only cells that belong to a room, and leaves building and index for the caller to set.
std::unique_ptr<BuildingFloor> BuildingFloor::cloneLayout(const BuildingFloor& source) {
  auto floor = std::make_unique<BuildingFloor>();
  floor->init(source.width, source.height);
  for (const auto& sourceRoom : source.rooms) {
    std::unique_ptr<Room> room;
    // A stair keeps its type and direction; any other room becomes a plain Room.
    if (const auto* stair = dynamic_cast<const Room_stair*>(sourceRoom.get())) {
      room = std::make_unique<Room_stair>(stair->direction);
    } else {
      room = std::make_unique<Room>();
    }
    room->init();
    std::vector<TileCell*> newCells;
    newCells.reserve(sourceRoom->cells.size());
    for (const TileCell* sourceCell : sourceRoom->cells) {
      floor->setTileCell(sourceCell->col, sourceCell->row, std::make_unique<TileCell>());
      newCells.push_back(floor->getTileCell(sourceCell->col, sourceCell->row));
    }
    room->setTileCells(newCells);
    floor->addRoom(std::move(room));
  }
  // Cells are matched by position, because the source's pointers belong to the other floor.
  for (const auto& door : source.doors) {
    floor->setDoor(floor->getTileCell(door->cellA->col, door->cellA->row),
                   floor->getTileCell(door->cellB->col, door->cellB->row));
  }
  return floor;
}

void BuildingFloor::enablePreset(float seconds) {
  vexlo::GameColorManager* colors = vexlo::GameEngine::instance()->getColorManager();
  if (!colors) return;
  colors->enqueueTransition(colorPresetOverride.empty() ? colorPreset : colorPresetOverride, seconds);
}
