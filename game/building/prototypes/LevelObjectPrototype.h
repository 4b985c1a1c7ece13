#pragma once
// The light-weight record of something that stands in a building cell. A room
// turns it into a live level object when it loads and drops the object when
// it is flushed; the prototype stays in its cell meanwhile. Prototypes are
// generation's data: they name no live class, so the building is generated
// without the level.
#include <memory>
#include <optional>

#include "game/building/prototypes/InteractionSetup.h"

class InteractionTarget;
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
  // What generation decided the player can do with the object, if anything.
  std::optional<InteractionSetup> interaction;
  // The target made from `interaction` when the object first came alive (or
  // handed over directly); kept across reloads. Only this prototype holds
  // it: the shared pointer lets generation destroy one without knowing the
  // class.
  std::shared_ptr<InteractionTarget> interactionTarget;
};
