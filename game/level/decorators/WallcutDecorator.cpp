/*
 * Plans the wall tops around a room, judging each tile by its own boundaries. Kind 1 pieces belong
 * to the back wall and kind 0 pieces to the front, which decides what disappears when the back
 * wall is hidden.
 */
#include "game/level/decorators/WallcutDecorator.h"

#include "game/level/Tile.h"

namespace {
const std::string kDir = "Background/WallCut/";
}

void WallcutDecorator::decoratePrepare(Level*, std::vector<BoundaryTile>& boundaryTiles) {
  prototypes.clear();
  cursor = 0;
  using B = BoundaryTile;
  using V = vexlo::Vec2f;
  const V full{-15, 55}, side{0, -2}, bottom{-15, 5}, cornerDown{-2, 55}, cornerDownCut{-2, 6},
      cornerUpCut{-2, 5};
  for (const BoundaryTile& bt : boundaryTiles) {
    const V g = bt.tile->getTileGroundPos();
    // A door behind counts as closed, so the wall top runs on above it. In front only a real wall
    // counts, which leaves a gap at a door.
    const bool backClosed = bt.getBoundary(0, 1) != B::BoundaryOpen;
    const bool frontWall = bt.getBoundary(0, -1) == B::BoundaryWall;
    const bool leftWall = bt.getBoundary(-1, 0) == B::BoundaryWall;
    const bool rightWall = bt.getBoundary(1, 0) == B::BoundaryWall;
    if (backClosed) {
      add(1, kDir + "HorWallFull.png", full, g + V(0, 13));
      // The cut side and its transition share one position but differ in kind, so hiding the back
      // wall leaves the cut side standing. For a centre at (75, 45) both stand at (58, 32) and the
      // corner at (60, 58).
      if (leftWall) {
        add(0, kDir + "CutWallSide.png", side, g + V(-17, -13));
        add(1, kDir + "TransitionSide.png", side, g + V(-17, -13));
        add(1, kDir + "CornerRightDown.png", cornerDown, g + V(-15, 13));
      }
      if (rightWall) {
        add(0, kDir + "CutWallSide.png", side, g + V(13, -13));
        add(1, kDir + "TransitionSide.png", side, g + V(13, -13));
        add(1, kDir + "CornerLeftDown.png", cornerDown, g + V(15, 13));
      }
    } else {
      if (leftWall) add(0, kDir + "CutWallSide.png", side, g + V(-17, -13));
      if (rightWall) add(0, kDir + "CutWallSide.png", side, g + V(13, -13));
    }
    if (frontWall) {
      add(0, kDir + "CutWallBottom.png", bottom, g + V(0, -14));
      if (leftWall) add(0, kDir + "CornerRightUpCut.png", cornerUpCut, g + V(-15, -14));
      if (rightWall) add(0, kDir + "CornerLeftUpCut.png", cornerUpCut, g + V(15, -14));
      // The room goes on diagonally in front although the tile straight ahead is wall, so the wall
      // ends here and needs an outward corner.
      if (bt.getBoundary(-1, -1) == B::BoundaryOpen)
        add(0, kDir + "CornerRightDownCut.png", cornerDownCut, g + V(-15, -15));
      if (bt.getBoundary(1, -1) == B::BoundaryOpen)
        add(0, kDir + "CornerLeftDownCut.png", cornerDownCut, g + V(15, -15));
    }
  }
}
