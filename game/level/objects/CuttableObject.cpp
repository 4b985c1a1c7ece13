/*
 * Builds a piece of furniture from its prototype, ties it to the nearest tile, and takes it apart
 * when a slash lands. Cutting runs in two stages: cut() starts the effect and at once gives up the
 * attached things and the prototype, while cutEnded() waits for the effect to finish before it
 * removes the shadow, the tile's link and the object itself.
 */
#include "game/level/objects/CuttableObject.h"

#include "game/level/effects/ObjectCut.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/CuttableObjectPrototype.h"
#include "game/building/prototypes/FlyingObjectPrototype.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/objects/FlyingObject.h"
#include "game/level/objects/FurnitureSetup.h"
#include "game/objects/GameSprite.h"

CuttableObject::CuttableObject() = default;
CuttableObject::~CuttableObject() = default;

void CuttableObject::init(Level* l, vexlo::Vec2f position, LevelObjectPrototype* p) {
  auto* proto = dynamic_cast<CuttableObjectPrototype*>(p);
  if (!proto) {
    LevelObject::init(l, position, p);
    return;
  }
  LevelObject::init(l, position + proto->positionOffset, p);
  FurnitureSetup::showPicture(*this, "CuttableObject", proto->picture, 0.0f, proto->spriteOffset);
  rect = proto->rect;
  // The sprite was moved by positionOffset but rect is measured from the tile's ground, so it
  // needs the same shift: origin x -10 with offset 5 becomes -5.
  rect.origin += proto->positionOffset;
  cutOrigin = proto->cutOrigin;
  tile = level->getNearestTile(position);
  if (tile) {
    tile->cuttable = this;
    // Kept so that standingTile() can look the tile up again and compare pointers without reading
    // through one that may be gone.
    tileCol = tile->col;
    tileRow = tile->row;
  }
  FurnitureSetup::placeShadow(*this, proto->hasShadow, proto->shadow, proto->shadowOffset, tile);
}

Tile* CuttableObject::standingTile() const {
  if (!tile || !level) return nullptr;
  Tile* live = level->getTile(tileCol, tileRow);
  return live == tile ? live : nullptr;
}

void CuttableObject::cut(vexlo::Vec2f slash) {
  if (isCut) return;
  isCut = true;
  cutEffect = vexlo::plugin_Morvalen::ObjectCut::create(sprite.get(), cutOrigin, slash);
  sprite->addChild(cutEffect, 0);
  freeAttachedThings();
  cutEndToken = cutEffect->onFinished.registerObserver([this] { cutEnded(); });
}

void CuttableObject::freeAttachedThings() {
  auto* proto = dynamic_cast<CuttableObjectPrototype*>(prototype);
  if (!proto) return;
  for (FlyingObjectPrototype* thing : proto->attached) {
    thing->parent = nullptr;
    if (auto* flying = dynamic_cast<FlyingObject*>(thing->instance)) flying->detachCutObj();
  }
  proto->attached.clear();
  // Gone for good: the room must not make it again when it reloads.
  proto->instance = nullptr;
  if (proto->cell) proto->cell->removeLevelObject(proto);
  // A null prototype makes a repeated call return early, and nothing reads it after the cell has
  // let go of it.
  prototype = nullptr;
}

void CuttableObject::cutEnded() {
  removeShadow();
  // The tile may be gone or hold another cuttable by now, so only a link to this object is
  // cleared.
  if (Tile* standing = standingTile(); standing && standing->cuttable == this) standing->cuttable = nullptr;
  level->removeObject(this);
}
