#pragma once
// Door frames: a full frame in the back wall, a cut one in the front wall.
// Doors in the side walls have none.
#include "game/level/decorators/PieceDecorator.h"

class DoorDecorator : public PieceDecorator {
 public:
  void decoratePrepare(Level* level, std::vector<BoundaryTile>& boundaryTiles) override;
};
