#pragma once
// One 30 x 30 square of the loaded floor: its floor picture, the room it
// belongs to, what stands on it (one of each kind), the solid pieces along
// its walls, and the player stepping on and off it.
#include <memory>
#include <vector>

#include "game/core/Event.h"
#include "game/objects/geometry/Rect.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class GameSprite;
}

class BlockingObject;
class CuttableObject;
class HazardObject;
class Level;
class Room;
class WallObject;
struct Door;

class Tile {
 public:
  // Step from this tile's cell toward the cell beyond its door.
  struct DoorDir {
    int dx = 0;
    int dy = 0;
    bool operator==(const DoorDir&) const = default;
  };

  Tile();
  virtual ~Tile();
  Tile(const Tile&) = delete;
  Tile& operator=(const Tile&) = delete;

  // Stores the place, makes the sprite at (30 col, 30 row), registers the
  // tile in the level's map and hangs the sprite on the floor layer (higher
  // rows behind lower ones). Kinds then set their picture.
  virtual void init(int col, int row, Level* level);

  // The tile's centre: the point on the floor that objects and actors use.
  vexlo::Vec2f getTileGroundPos() const;

  std::shared_ptr<vexlo::GameSprite> sprite;
  Level* level = nullptr;
  int col = 0;
  int row = 0;
  CuttableObject* cuttable = nullptr;
  BlockingObject* blocking = nullptr;
  HazardObject* hazard = nullptr;
  WallObject* wallObject = nullptr;
  Room* room = nullptr;
  // Set on door tiles only.
  Door* door = nullptr;
  Room* doorRoom = nullptr;
  DoorDir doorDir;
  // Argument: the tile the player comes from.
  Event<void(Tile*)> onPlayerEnter;
  // Argument: the tile the player goes to.
  Event<void(Tile*)> onPlayerExit;
  // Held for the room that watches a door tile.
  std::shared_ptr<void> enterToken;
  std::shared_ptr<void> exitToken;
  // Solid border pieces in world coordinates, toward the walls of the room.
  std::vector<vexlo::Rect> blockingRects;
};
