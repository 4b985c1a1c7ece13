/*
 * Plans wallpaper for the back wall and cut wallpaper for the front wall, tile by tile. The
 * picture names are copied into the list, so they must be set before decoratePrepare runs.
 */
#include "game/level/decorators/WallpaperDecorator.h"

#include "game/level/Tile.h"

void WallpaperDecorator::decoratePrepare(Level*, std::vector<BoundaryTile>& boundaryTiles) {
  prototypes.clear();
  cursor = 0;
  using B = BoundaryTile;
  for (const BoundaryTile& bt : boundaryTiles) {
    const vexlo::Vec2f g = bt.tile->getTileGroundPos();
    const auto back = bt.getBoundary(0, 1), front = bt.getBoundary(0, -1);
    const auto left = bt.getBoundary(-1, 0), right = bt.getBoundary(1, 0);
    if (back != B::BoundaryOpen) {
      // The left wall is tested first, so a tile with walls on both sides gets kind 2, with its
      // shadow on the left.
      const int kind = left == B::BoundaryWall ? 2 : right == B::BoundaryWall ? 3 : 1;
      add(kind, wallpaper, wallpaperOffset, g + vexlo::Vec2f(0, 15));
      // An open diagonal behind means the room continues there, so the wall's edge gets a corner
      // strip.
      if (bt.getBoundary(-1, 1) == B::BoundaryOpen) add(1, corner, cornerOffset, g + vexlo::Vec2f(-17, 15));
      if (bt.getBoundary(1, 1) == B::BoundaryOpen) add(1, corner, cornerOffset, g + vexlo::Vec2f(15, 15));
    }
    if (front == B::BoundaryWall) {
      add(0, cut, cutOffset, g + vexlo::Vec2f(0, -14));
      if (left == B::BoundaryWall) add(0, cornerCut, cornerCutOffset, g + vexlo::Vec2f(-17, -14));
      if (right == B::BoundaryWall) add(0, cornerCut, cornerCutOffset, g + vexlo::Vec2f(15, -14));
    }
  }
}
