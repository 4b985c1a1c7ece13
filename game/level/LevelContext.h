#pragma once
// What the level asks of the screen that plays it: the scene to draw in, the
// player's position and tile, and the orders of the four drawing layers.
#include "game/core/GameContext.h"
#include "game/objects/geometry/Vec2f.h"

class Tile;

class LevelContext : public vexlo::GameContext {
 public:
  virtual vexlo::Vec2f getPlayerPos() = 0;
  // The tile the player stands on, as the player keeps it; may be null.
  virtual Tile* getPlayerTile() = 0;

  // Scene orders of the floor, floor-overlay, objects and overlay layers.
  int floorLayerOrder = 0;
  int floorOverlayLayerOrder = 1;
  int objectsLayerOrder = 2;
  int overlayLayerOrder = 3;
};
