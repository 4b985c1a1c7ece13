#pragma once
// A decoration on the back wall; it hides with the wall while the player
// passes a door in the room's top edge.
#include <memory>

#include "game/level/objects/LevelObject.h"

class Tile;

class WallObject : public LevelObject {
 public:
  // From a WallObjectPrototype; any other prototype makes a bare object.
  void init(Level* level, vexlo::Vec2f position, LevelObjectPrototype* prototype) override;

  std::shared_ptr<void> hideToken;
  std::shared_ptr<void> showToken;
  Tile* tile = nullptr;

 private:
  void setShown(bool shown);
};
