#pragma once
// What the level asks of the screen that plays it: the scene to draw in, the
// player's position and tile, the orders of the four drawing layers, and the
// run's messages, camera shake and random numbers.
#include "engine/base/Rand48.h"
#include "game/core/GameContext.h"
#include "game/objects/geometry/Vec2f.h"

class LevelMessages;
class Room;
class Tile;

class LevelContext : public vexlo::GameContext {
 public:
  virtual vexlo::Vec2f getPlayerPos() = 0;
  // The tile the player stands on, as the player keeps it; may be null.
  virtual Tile* getPlayerTile() = 0;
  // The run's windows the world pushes messages to; none by default.
  virtual LevelMessages* levelMessages() { return nullptr; }
  // Shakes the run's camera; a level played elsewhere has none.
  virtual void shakeCamera(float /*energy*/) {}
  // The run's random numbers, one draw at a time (0 .. 2^31 - 1): what the
  // world draws at random (blood, a thrown thing's flutter, a zombie's
  // wandering) takes them from here, in the order it draws. The run's are
  // the engine's rand48 sequence, which starting the run seeds.
  virtual long randomNumber() { return engine::lrand48(); }
  // A room's first load: the run hangs the handlers of the kinds of room
  // that react while it is played (the start room's tutorial, the hazard
  // room's lockdown); a level played elsewhere hangs none.
  virtual void watchForTheRun(Room& /*room*/) {}

  // Scene orders of the floor, floor-overlay, objects and overlay layers.
  int floorLayerOrder = 0;
  int floorOverlayLayerOrder = 1;
  int objectsLayerOrder = 2;
  int overlayLayerOrder = 3;
};
