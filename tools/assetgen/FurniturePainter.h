#pragma once
// Furniture and loose things, seen from the front and a little above. Each
// picture's bottom edge is where the object stands on the floor.
#include "SpriteSet.h"

namespace assetgen {

class FurniturePainter {
 public:
  static void paintAll(SpriteSet& set);
};

}  // namespace assetgen
