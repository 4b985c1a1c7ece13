/*
 * Sorts the neighbours of each tile in the room into open, wall or door, hands the result to three
 * piece decorators and builds their pieces one per call. The order is decoratePrepare, then
 * decorateStep until it returns 0, and clear to take the pieces out of the level. The boundary
 * tiles stay filled after preparation, so a derived decorator can still read them.
 */
#include "game/level/decorators/RoomDecorator.h"

#include "game/building/architects/Architect.h"
#include "game/building/rooms/Room.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/decorators/DoorDecorator.h"
#include "game/level/decorators/WallcutDecorator.h"
#include "game/level/decorators/WallpaperDecorator.h"

RoomDecorator::RoomDecorator(Room* r)
    : doorDecorator(std::make_unique<DoorDecorator>()),
      wallpaperDecorator(std::make_unique<WallpaperDecorator>()),
      wallcutDecorator(std::make_unique<WallcutDecorator>()),
      room(r) {}

// Defined here because unique_ptr needs the complete decorator types to delete them, and the
// header only declares them.
RoomDecorator::~RoomDecorator() = default;

void RoomDecorator::hideBackWall() {
  wallpaperDecorator->setVisibleBack(false);
  wallcutDecorator->setVisibleBack(false);
  doorDecorator->setVisibleBack(false);
}

void RoomDecorator::showBackWall() {
  wallpaperDecorator->setVisibleBack(true);
  wallcutDecorator->setVisibleBack(true);
  doorDecorator->setVisibleBack(true);
}

void RoomDecorator::showDecorations() {
  wallpaperDecorator->setVisibleFront(true);
  wallcutDecorator->setVisibleFront(true);
  doorDecorator->setVisibleFront(true);
}

void RoomDecorator::hideDecorations() {
  for (PieceDecorator* d : {static_cast<PieceDecorator*>(wallpaperDecorator.get()),
                            static_cast<PieceDecorator*>(wallcutDecorator.get()),
                            static_cast<PieceDecorator*>(doorDecorator.get())}) {
    d->setVisibleFront(false);
    d->setVisibleBack(false);
  }
}

void RoomDecorator::decoratePrepare(Level* level) {
  // Without an architect the wallpaper decorator keeps the pictures it already has.
  if (room && room->architect) {
    const Architect& a = *room->architect;
    wallpaperDecorator->wallpaper = a.wallpaper;
    wallpaperDecorator->corner = a.wallpaperCorner;
    wallpaperDecorator->cut = a.wallpaperCut;
    wallpaperDecorator->cornerCut = a.wallpaperCornerCut;
  }
  boundaryTiles.clear();
  // Key order of the level's map: by column, then by row.
  static constexpr int kNeighbours[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1},
                                            {1, 0},   {1, 1},  {0, -1}, {0, 1}};
  for (const auto& [key, tilePtr] : level->tiles) {
    Tile* tile = tilePtr.get();
    if (tile->room != room) continue;
    BoundaryTile bt(tile);
    for (const auto& n : kNeighbours) {
      const int dx = n[0], dy = n[1];
      const Tile* other = level->getTile(tile->col + dx, tile->row + dy);
      // The same room is tested first, so a door only counts where the room ends. A missing tile
      // and another room's tile both become wall, unless this is a door tile and the step equals
      // its doorDir. With doorDir {0, 1}, only the step straight back becomes a door; the
      // diagonals beside it stay wall if they leave the room.
      if (other && other->room == room) {
        bt.setBoundary(dx, dy, BoundaryTile::BoundaryOpen);
      } else if (tile->door && tile->doorDir == Tile::DoorDir{dx, dy}) {
        bt.setBoundary(dx, dy, BoundaryTile::BoundaryDoor);
      } else {
        bt.setBoundary(dx, dy, BoundaryTile::BoundaryWall);
      }
    }
    boundaryTiles.push_back(bt);
  }
  // This only lists the pieces; the objects come from decorateStep.
  wallpaperDecorator->decoratePrepare(level, boundaryTiles);
  wallcutDecorator->decoratePrepare(level, boundaryTiles);
  doorDecorator->decoratePrepare(level, boundaryTiles);
  // Solid pieces toward every wall: 12 units of a side, 5 of the back or front.
  for (BoundaryTile& bt : boundaryTiles) {
    const vexlo::Vec2f g = bt.tile->getTileGroundPos();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        // Doors are skipped as well as open sides, which keeps the doorway passable.
        if (bt.getBoundary(dx, dy) != BoundaryTile::BoundaryWall) continue;
        // For a tile centred at (75, 45), covering x 60 to 90 and y 30 to 60, a right wall gives a
        // square from (78, 30), overlapping the tile by 12. A back wall gives one from (60, 55),
        // overlapping it by 5. The squares are appended to what the tile holds, so preparing the
        // same tiles twice would double them.
        bt.tile->blockingRects.emplace_back(g.x + 18.0f * dx - 15.0f, g.y + 25.0f * dy - 15.0f, 30.0f, 30.0f);
      }
    }
  }
}

// Each decorator is finished before the next one starts. Once all are done, further calls return 0
// and change nothing.
int RoomDecorator::decorateStep(Level* level) {
  if (wallpaperDecorator->decorateStep(level) != 0) return 1;
  if (wallcutDecorator->decorateStep(level) != 0) return 1;
  return doorDecorator->decorateStep(level);
}

void RoomDecorator::clear(Level* level) {
  wallpaperDecorator->clear(level);
  wallcutDecorator->clear(level);
  doorDecorator->clear(level);
}
