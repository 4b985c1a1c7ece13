/*
 * Brings a wall decoration to life and lets its room switch it on and off. The room's two back
 * wall events both end in setShown, which treats picture and shadow alike.
 */
#include "game/level/objects/WallObject.h"

#include "game/building/prototypes/WallObjectPrototype.h"
#include "game/building/rooms/Room.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/objects/FurnitureSetup.h"
#include "game/objects/GameSprite.h"

void WallObject::init(Level* l, vexlo::Vec2f position, LevelObjectPrototype* p) {
  auto* proto = dynamic_cast<WallObjectPrototype*>(p);
  if (!proto) {
    LevelObject::init(l, position, p);
    return;
  }
  LevelObject::init(l, position + proto->positionOffset, p);
  FurnitureSetup::showPicture(*this, "WallObject", proto->picture, proto->animationSpeed,
                              proto->spriteOffset);
  tile = level->getNearestTile(position);
  if (tile) tile->wallObject = this;
  FurnitureSetup::placeShadow(*this, proto->hasShadow, proto->shadow, proto->shadowOffset, tile);
  // Without a tile or room there is nothing to listen to, and the decoration stays visible.
  if (tile && tile->room) {
    // The callbacks use this, so the tokens are kept as members and go when the object does.
    hideToken = tile->room->onBackWallHidden.registerObserver([this] { setShown(false); });
    showToken = tile->room->onBackWallShown.registerObserver([this] { setShown(true); });
  }
}

void WallObject::setShown(bool shown) {
  if (sprite) sprite->setVisible(shown);
  // There is no shadow when the prototype asks for none.
  if (shadow) shadow->setVisible(shown);
}
