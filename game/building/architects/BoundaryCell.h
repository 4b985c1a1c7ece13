#pragma once
// A cell of a room with what lies toward each of its eight neighbours: more
// of the room, a wall, or a door of this cell.
#include <array>

class TileCell;

class BoundaryCell {
 public:
  enum BoundaryType { BoundaryOpen = 0, BoundaryWall = 1, BoundaryDoor = 2 };

  explicit BoundaryCell(TileCell* cell = nullptr);

  void setBoundary(int dx, int dy, BoundaryType type);
  BoundaryType getBoundary(int dx, int dy) const;
  // True when the side toward the top of the screen is a wall.
  bool isUnderBackWall() const { return getBoundary(0, 1) == BoundaryWall; }

  TileCell* cell = nullptr;
  // Index (dy + 1) * 3 + (dx + 1); the centre entry is never read.
  std::array<BoundaryType, 9> types;
};
