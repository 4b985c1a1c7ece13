#pragma once
// Furniture that stands in the way: walkers and slashes stop at its solid
// rectangle.
#include "game/level/objects/LevelObject.h"
#include "game/objects/geometry/Rect.h"

class Tile;

class BlockingObject : public LevelObject {
 public:
  // From a BlockingObjectPrototype; any other prototype makes a bare object.
  void init(Level* level, vexlo::Vec2f position, LevelObjectPrototype* prototype) override;

  Tile* tile = nullptr;
  // Solid area relative to the tile's ground position.
  vexlo::Rect rect;
};
