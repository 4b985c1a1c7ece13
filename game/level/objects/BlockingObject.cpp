/*
 * Brings a solid piece of furniture to life and registers it on the nearest tile, through which it
 * can be found.
 */
#include "game/level/objects/BlockingObject.h"

#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/objects/FurnitureSetup.h"

void BlockingObject::init(Level* l, vexlo::Vec2f position, LevelObjectPrototype* p) {
  auto* proto = dynamic_cast<BlockingObjectPrototype*>(p);
  if (!proto) {
    LevelObject::init(l, position, p);
    return;
  }
  // Must come first: it sets level and creates the sprite used below.
  LevelObject::init(l, position + proto->positionOffset, p);
  FurnitureSetup::showPicture(*this, "BlockingObject", proto->picture, proto->animationSpeed,
                              proto->spriteOffset);
  rect = proto->rect;
  // The picture is shifted but the tile is not, so the rectangle takes the shift: origin (-10, 0)
  // with offset (0, 5) becomes (-10, 5).
  rect.origin += proto->positionOffset;
  tile = level->getNearestTile(position);
  if (tile) tile->blocking = this;
  FurnitureSetup::placeShadow(*this, proto->hasShadow, proto->shadow, proto->shadowOffset, tile);
}
