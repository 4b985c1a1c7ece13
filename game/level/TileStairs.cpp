/*
 * Picks the stairs' picture after the base init has created the sprite. Set direction and
 * orientation before init, which reads them once.
 */
#include "game/level/TileStairs.h"

#include "game/objects/GameSprite.h"

TileStairs::~TileStairs() = default;

void TileStairs::init(int c, int r, Level* l) {
  Tile::init(c, r, l);
  if (direction == 0) {
    sprite->setSprite("Background/Stairs/StairsUp.png", {0, 0});
  } else if (direction == 1) {
    sprite->setSprite("Background/Stairs/StairsDown.png", {0, 0});
  }
  if (orientation == 1) sprite->setFlipY(true);
}
