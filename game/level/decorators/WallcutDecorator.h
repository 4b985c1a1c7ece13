#pragma once
// The tops of the walls: the full wall behind, the lowered (cut) walls at
// the sides and in front, and their corners.
#include "game/level/decorators/PieceDecorator.h"

class WallcutDecorator : public PieceDecorator {
 public:
  void decoratePrepare(Level* level, std::vector<BoundaryTile>& boundaryTiles) override;
};
