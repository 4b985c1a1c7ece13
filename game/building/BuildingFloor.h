#pragma once
// One floor of the building: its grid of cells, its rooms and its doors.
#include <memory>
#include <string>
#include <vector>

#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/rooms/Room.h"
#include "game/building/rooms/RoomClassifier.h"

class Building;

class BuildingFloor {
 public:
  BuildingFloor();
  ~BuildingFloor();
  BuildingFloor(const BuildingFloor&) = delete;
  BuildingFloor& operator=(const BuildingFloor&) = delete;

  // width * height empty positions (old cells are destroyed).
  void init(int width, int height);
  // The cell or null; col and row must lie inside the grid.
  TileCell* getTileCell(int col, int row) const { return cells[col + row * width].get(); }
  // Sets the cell's position and floor and stores it (replacing any cell there).
  void setTileCell(int col, int row, std::unique_ptr<TileCell> cell);
  // Existing neighbours in the order right, up, left, down.
  std::vector<TileCell*> getNeighborCells(int col, int row) const;
  // Cells without a room, row-major.
  std::vector<TileCell*> getNotOwnedCells() const;
  // The floor owns the room from now on.
  Room* addRoom(std::unique_ptr<Room> room);
  // A door from a (in the room that places it) to its neighbour b.
  Door* setDoor(TileCell* a, TileCell* b);
  // Takes the door out of both rooms' door lists and destroys it.
  void removeDoor(Door* door);
  // The same rooms and doors on fresh cells; no objects or architects.
  static std::unique_ptr<BuildingFloor> cloneLayout(const BuildingFloor& source);
  // Asks the colour manager for the floor's preset (the override wins).
  void enablePreset(float seconds);

  std::unique_ptr<RoomClassifier> classifier;
  Building* building = nullptr;
  int index = 0;
  // Row-major: entry col + row * width; null where the footprint has no cell.
  std::vector<std::unique_ptr<TileCell>> cells;
  int width = 0;
  int height = 0;
  // Creation order; stair rooms first.
  std::vector<std::unique_ptr<Room>> rooms;
  std::vector<std::unique_ptr<Door>> doors;
  std::string colorPreset = "default";
  std::string colorPresetOverride;
  std::string bgm;
  float bgmVolume = 0.5f;
};
