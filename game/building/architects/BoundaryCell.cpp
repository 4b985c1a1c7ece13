/*
 * Keeps a cell's surroundings in a flat array, all walls until set; (0, 1) lands at index 7.
 */
#include "game/building/architects/BoundaryCell.h"

BoundaryCell::BoundaryCell(TileCell* c) : cell(c) {
  types.fill(BoundaryWall);
}

void BoundaryCell::setBoundary(int dx, int dy, BoundaryType type) {
  types[(dy + 1) * 3 + (dx + 1)] = type;
}

BoundaryCell::BoundaryType BoundaryCell::getBoundary(int dx, int dy) const {
  return types[(dy + 1) * 3 + (dx + 1)];
}
