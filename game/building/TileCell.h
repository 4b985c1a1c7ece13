#pragma once
// One cell of a floor's grid: a 3 by 3 block of level tiles, the room that
// owns it and the prototypes of what stands in it.
#include <memory>
#include <string>
#include <vector>

class BuildingFloor;
class LevelObjectPrototype;
class Room;
class TileFloor;

class TileCell {
 public:
  // A sub-position inside the cell, x and y in 0..2 (y = 2 along the top edge).
  struct SubPosition {
    int x = 0;
    int y = 0;
    bool operator==(const SubPosition&) const = default;
  };
  // A step from a cell to a grid neighbour.
  struct Offset {
    int dcol = 0;
    int drow = 0;
    bool operator==(const Offset&) const = default;
  };

  TileCell();
  ~TileCell();
  TileCell(const TileCell&) = delete;
  TileCell& operator=(const TileCell&) = delete;

  // Both record the cell and sub-position in the prototype and take ownership.
  // Callers use addFlyingObject for loose things, which never occupy a spot.
  void addLevelObject(std::unique_ptr<LevelObjectPrototype> prototype, int x, int y);
  void addFlyingObject(std::unique_ptr<LevelObjectPrototype> prototype, int x, int y);
  // False when something other than a loose thing stands at (x, y).
  bool isPositionFree(int x, int y) const;
  // Free sub-positions, y outer, x inner, both from 0 to 2.
  std::vector<SubPosition> getFreePositions() const;
  // Tells the owning room to forget it among its loaded objects, then destroys it.
  void removeLevelObject(LevelObjectPrototype* prototype);
  // For each door of the owning room that touches this cell, the cell beyond.
  std::vector<TileCell*> getDoorsCells() const;
  // The offsets of getDoorsCells from this cell.
  std::vector<Offset> getDoorDirs() const;
  // A new floor tile showing `picture`; the caller's init hands it to the
  // level. The two numbers are not used. Run time: defined with the level
  // (game/level/rooms/RoomRuntime.cpp).
  std::unique_ptr<TileFloor> createTile(int col, int row, const std::string& picture) const;

  BuildingFloor* floor = nullptr;
  Room* room = nullptr;
  int col = 0;
  int row = 0;
  std::vector<std::unique_ptr<LevelObjectPrototype>> objects;
};
