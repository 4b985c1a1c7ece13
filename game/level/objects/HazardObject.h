#pragma once
// A floor hazard the player takes damage from while she runs over it.
#include <string>

#include "game/level/objects/LevelObject.h"

class Tile;

class HazardObject : public LevelObject {
 public:
  // From a HazardObjectPrototype; any other prototype makes a bare object.
  void init(Level* level, vexlo::Vec2f position, LevelObjectPrototype* prototype) override;

  Tile* tile = nullptr;
  std::string sound;  // may be empty
};
