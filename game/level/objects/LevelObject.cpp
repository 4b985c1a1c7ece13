/*
 * Supplies what the level's objects share: a sprite, a drawing order, a shadow and the link to an
 * interaction target. Derived classes call init first and then add their own picture and tile.
 */
#include "game/level/objects/LevelObject.h"

#include <cmath>

#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/level/Level.h"
#include "game/level/interactions/InteractionTarget.h"
#include "game/level/objects/LevelObjectMaker.h"
#include "game/objects/GameSprite.h"

LevelObject::LevelObject() = default;
LevelObject::~LevelObject() = default;

void LevelObject::init(Level* l, vexlo::Vec2f position, LevelObjectPrototype* p) {
  level = l;
  prototype = p;
  sprite = vexlo::GameSprite::create();
  level->addObject(this);
  sprite->setPosition(position);
  updateDrawingOrder();
  active = true;
  // The first time the object comes alive, its target is made from what
  // generation set up; it stays with the prototype from then on.
  if (prototype && !prototype->interactionTarget && prototype->interaction)
    prototype->interactionTarget = LevelObjectMaker::makeInteractionTarget(*prototype->interaction);
  if (prototype && prototype->interactionTarget) {
    // owner, its sprite and its level must be set before initBalloon, which hangs the balloon on
    // the sprite and finds the room through the level.
    prototype->interactionTarget->owner = this;
    prototype->interactionTarget->initBalloon();
  }
}

void LevelObject::updateDrawingOrder() {
  // The order is the negated y without its fraction: y 120.7 gives -120 and y 40 gives -40, so the
  // lower one is in front.
  if (sprite) sprite->setOrder(static_cast<int>(-sprite->getPositionY()));
}

void LevelObject::setupShadow(ShadowData data, Room* room) {
  shadow = vexlo::GameSprite::create();
  if (data.type == 0) {
    shadow->setSprite("Background/pixelShadow.png", {0, 0});
    shadow->setSpriteScaleX(data.size.width);
    shadow->setSpriteScaleY(data.size.height);
  } else if (data.type == 1) {
    shadow->setSprite("Background/circleShadow.png", {0, 0});
    // The circle is scaled by a tenth of the size, so width 30 gives scale 3, while the pixel
    // shadow takes the size directly.
    shadow->setSpriteScaleX(data.size.width / 10.0f);
    shadow->setSpriteScaleY(data.size.height / 10.0f);
  } else {
    return;
  }
  shadow->setSpriteOffset(vexlo::GameSprite::CENTER);
  level->addFloorOverlay(shadow, room);
}

void LevelObject::removeShadow() {
  if (!shadow) return;
  level->removeFloorOverlay(shadow);
  // Clearing the pointer makes a second call harmless.
  shadow.reset();
}
