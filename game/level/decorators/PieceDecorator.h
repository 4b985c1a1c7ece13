#pragma once
// What the wallpaper, wall-cut and door decorators share: the list of pieces
// to make, a cursor through it, and the pieces made, front and back.
#include <vector>

#include "game/level/decorators/BoundaryTile.h"
#include "game/level/decorators/DecorationPrototype.h"

class Level;
class LevelObject;

class PieceDecorator {
 public:
  PieceDecorator() = default;
  virtual ~PieceDecorator();
  PieceDecorator(const PieceDecorator&) = delete;
  PieceDecorator& operator=(const PieceDecorator&) = delete;

  // Empties the list and fills it again from the room's boundary tiles.
  virtual void decoratePrepare(Level* level, std::vector<BoundaryTile>& boundaryTiles) = 0;
  // Makes the next piece (hidden) and returns 1; 0 once every piece exists.
  int decorateStep(Level* level);
  void setVisibleFront(bool visible);
  void setVisibleBack(bool visible);
  // Takes every piece made out of the level.
  void clear(Level* level);

  std::vector<DecorationPrototype> prototypes;
  int cursor = 0;
  std::vector<LevelObject*> frontDecorations;
  std::vector<LevelObject*> backDecorations;

 protected:
  void add(int kind, const std::string& picture, vexlo::Vec2f offset, vexlo::Vec2f position);
};
