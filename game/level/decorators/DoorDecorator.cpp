/*
 * Plans door frames for tiles with a door directly behind or in front. Kind 1 files the full frame
 * with the back pieces and kind 0 the cut one with the front pieces, so the two can be hidden
 * separately.
 */
#include "game/level/decorators/DoorDecorator.h"

#include "game/level/Tile.h"

void DoorDecorator::decoratePrepare(Level*, std::vector<BoundaryTile>& boundaryTiles) {
  prototypes.clear();
  cursor = 0;
  for (const BoundaryTile& bt : boundaryTiles) {
    const vexlo::Vec2f g = bt.tile->getTileGroundPos();
    if (bt.getBoundary(0, 1) == BoundaryTile::BoundaryDoor)
      add(1, "Background/Door/DoorA.png", {-15, 0}, g + vexlo::Vec2f(0, 15));
    if (bt.getBoundary(0, -1) == BoundaryTile::BoundaryDoor)
      add(0, "Background/Door/DoorA_cut.png", {-15, -3}, g + vexlo::Vec2f(0, -14));
  }
}
