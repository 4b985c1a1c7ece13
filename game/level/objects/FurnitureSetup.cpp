/*
 * Gives furniture its picture and shadow; both steps need LevelObject::init to have run, for the
 * sprite and the level.
 */
#include "game/level/objects/FurnitureSetup.h"

#include "game/level/Tile.h"
#include "game/objects/GameSprite.h"

void FurnitureSetup::showPicture(LevelObject& object, const std::string& spriteName,
                                 const std::string& picture, float animationSpeed,
                                 vexlo::Vec2f spriteOffset) {
  vexlo::GameSprite& sprite = *object.sprite;
  sprite.setName(spriteName);
  // The empty test must come first, as back() on an empty string is undefined. For a still picture
  // animationSpeed is ignored.
  if (!picture.empty() && picture.back() == '_')
    sprite.setAnimation(picture, true, animationSpeed, {0, 0});
  else
    sprite.setSprite(picture, {0, 0});
  sprite.setSpriteOffset(vexlo::GameSprite::BOTTOM_CENTER, spriteOffset);
}

void FurnitureSetup::placeShadow(LevelObject& object, bool hasShadow, const LevelObject::ShadowData& shadow,
                                 vexlo::Vec2f shadowOffset, const Tile* tile) {
  if (!hasShadow) return;
  object.setupShadow(shadow, tile ? tile->room : nullptr);
  // Placed once, so the shadow does not follow a sprite that moves later.
  if (object.shadow) object.shadow->setPosition(object.sprite->getPosition() + shadowOffset);
}
