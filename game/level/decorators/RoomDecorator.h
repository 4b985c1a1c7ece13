#pragma once
// The look of a room in the level: from which neighbours of each tile are
// room, wall or door it builds the back wall with its wallpaper, the cut
// front and side walls, the wall tops and corners and the door frames, one
// piece per step, and makes the tiles' borders toward the walls solid.
#include <memory>
#include <vector>

#include "game/level/decorators/BoundaryTile.h"

class DoorDecorator;
class Level;
class Room;
class WallcutDecorator;
class WallpaperDecorator;

class RoomDecorator {
 public:
  explicit RoomDecorator(Room* room);
  virtual ~RoomDecorator();
  RoomDecorator(const RoomDecorator&) = delete;
  RoomDecorator& operator=(const RoomDecorator&) = delete;

  // Back pieces: the back wall, its wallpaper, shadows and door frames.
  virtual void hideBackWall();
  virtual void showBackWall();
  // Shows the front pieces only; the back wall has its own call.
  virtual void showDecorations();
  // Hides every piece.
  virtual void hideDecorations();
  // Once per load, after the room's tiles exist.
  virtual void decoratePrepare(Level* level);
  // Makes the next piece and returns 1; 0 once all exist.
  virtual int decorateStep(Level* level);
  virtual void clear(Level* level);

  std::vector<BoundaryTile> boundaryTiles;
  std::unique_ptr<DoorDecorator> doorDecorator;
  std::unique_ptr<WallpaperDecorator> wallpaperDecorator;
  std::unique_ptr<WallcutDecorator> wallcutDecorator;
  Room* room = nullptr;
};
