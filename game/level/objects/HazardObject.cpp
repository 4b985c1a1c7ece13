/*
 * Brings a floor hazard to life and enters it on the nearest tile; it keeps no area of its own,
 * only the tile and a sound.
 */
#include "game/level/objects/HazardObject.h"

#include "game/building/prototypes/HazardObjectPrototype.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/objects/FurnitureSetup.h"

void HazardObject::init(Level* l, vexlo::Vec2f position, LevelObjectPrototype* p) {
  auto* proto = dynamic_cast<HazardObjectPrototype*>(p);
  if (!proto) {
    LevelObject::init(l, position, p);
    return;
  }
  LevelObject::init(l, position + proto->positionOffset, p);
  FurnitureSetup::showPicture(*this, "HazardObject", proto->picture, proto->animationSpeed,
                              proto->spriteOffset);
  sound = proto->sound;
  // Looked up from the unshifted position, so positionOffset moves the picture without changing
  // which tile holds the hazard.
  tile = level->getNearestTile(position);
  if (tile) tile->hazard = this;
  FurnitureSetup::placeShadow(*this, proto->hasShadow, proto->shadow, proto->shadowOffset, tile);
}
