/*
 * Places a tile in the level's grid and turns its cell into world coordinates. The base init
 * creates the sprite, so a derived kind must call it before setting a picture.
 */
#include "game/level/Tile.h"

#include "game/level/Level.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"

Tile::Tile() = default;
Tile::~Tile() = default;

void Tile::init(int c, int r, Level* l) {
  col = c;
  row = r;
  level = l;
  sprite = vexlo::GameSprite::create();
  sprite->setPosition(static_cast<float>(level->tileWidth * col),
                      static_cast<float>(level->tileHeight * row));
  level->setTile(col, row, this);
  if (level->floorLayer) level->floorLayer->addChild(sprite, -row);
}

vexlo::Vec2f Tile::getTileGroundPos() const {
  // With 30 x 30 tiles, column 2, row 1 gives (75, 45). The size 30 is used while no level is set.
  const int w = level ? level->tileWidth : 30;
  const int h = level ? level->tileHeight : 30;
  return {static_cast<float>(w * col + w / 2), static_cast<float>(h * row + h / 2)};
}
