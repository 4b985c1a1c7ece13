#pragma once
// A tile of stairs, going up (direction 0) or down (direction 1).
#include "game/level/Tile.h"

class TileStairs : public Tile {
 public:
  ~TileStairs() override;

  // Shows the stairs' picture; mirrored vertically when they run upwards on
  // the screen (orientation 1). Other directions show nothing.
  void init(int col, int row, Level* level) override;

  int direction = 0;
  // 1: the stairs run towards the top of the screen, -1: towards the bottom.
  int orientation = 1;
  // The route cut this link: the stairs cannot be taken.
  bool blocked = false;
};
