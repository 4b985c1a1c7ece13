#pragma once
// A tile of a room with what lies toward each of its eight neighbours: more
// of the room, a wall, or (on a door tile, in its door's direction) a door.
#include <array>

class Tile;

class BoundaryTile {
 public:
  enum BoundaryType { BoundaryOpen = 0, BoundaryWall = 1, BoundaryDoor = 2 };

  explicit BoundaryTile(Tile* inner = nullptr) : tile(inner) {}

  void setBoundary(int dx, int dy, BoundaryType type) { types[index(dx, dy)] = type; }
  BoundaryType getBoundary(int dx, int dy) const { return types[index(dx, dy)]; }

  Tile* tile = nullptr;
  // Index (dy + 1) * 3 + (dx + 1); the centre entry is never read.
  std::array<BoundaryType, 9> types{};

 private:
  static int index(int dx, int dy) { return (dy + 1) * 3 + (dx + 1); }
};
