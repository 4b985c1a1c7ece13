#pragma once
// The light-weight record of something that stands in a building cell. A room
// turns it into a live level object when it loads and drops the object when
// it is flushed; the prototype stays in its cell meanwhile.

#include <memory>

#include "game/level/InteractionTarget.h"

class LevelObject;
class TileCell;

class LevelObjectPrototype {
 public:
  LevelObjectPrototype() = default;
  virtual ~LevelObjectPrototype();
  LevelObjectPrototype(const LevelObjectPrototype&) = delete;
  LevelObjectPrototype& operator=(const LevelObjectPrototype&) = delete;

  // The live object made from this prototype; null while its room is not loaded.
  LevelObject* instance = nullptr;
  // Set by TileCell::addLevelObject / addFlyingObject.
  TileCell* cell = nullptr;
  // Sub-position inside the cell, 0..2 each.
  int tileX = 0;
  int tileY = 0;
  // What the player can do with the object, if anything; kept across reloads.
  std::unique_ptr<InteractionTarget> interactionTarget;
};
