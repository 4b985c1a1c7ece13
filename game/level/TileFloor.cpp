/*
 * Lets the base init create the sprite, then gives it the stored picture.
 */
#include "game/level/TileFloor.h"

#include "game/objects/GameSprite.h"

TileFloor::~TileFloor() = default;

void TileFloor::init(int c, int r, Level* l) {
  Tile::init(c, r, l);
  sprite->setSprite(picture, {0, 0});
}
