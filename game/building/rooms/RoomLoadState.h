#pragma once
// How far a room has got in loading itself into the level, and what it made.
#include <vector>

class LevelObjectPrototype;
class Tile;
class TileCell;

struct RoomLoadState {
  // One floor tile to make: the cell, its first level tile and the sub-position.
  struct TileJob {
    TileCell* cell = nullptr;
    int baseCol = 0;
    int baseRow = 0;
    int y = 0;
    int x = 0;
  };

  // 0 unloaded, 1 to 7 loading, 8 loaded.
  int step = 0;
  // Tiles this room created; the level owns them.
  std::vector<Tile*> tiles;
  // Prototypes whose live object exists.
  std::vector<LevelObjectPrototype*> loadedObjects;
  std::vector<TileJob> tileJobs;
  int tileCursor = 0;
  int cellCursor = 0;
};
