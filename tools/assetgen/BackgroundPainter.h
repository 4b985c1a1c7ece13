#pragma once
// Floors, walls, doors, stairs, wall decorations and shadows. Sizes follow
// how rooms place them (tile 30 x 30; the back wall rises 55 pixels from two
// pixels below the tile's top edge; wall tops are 4 pixels thick).
#include "SpriteSet.h"

namespace assetgen {

class BackgroundPainter {
 public:
  static void paintAll(SpriteSet& set);
};

}  // namespace assetgen
