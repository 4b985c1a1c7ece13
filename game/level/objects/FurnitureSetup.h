#pragma once
// The steps every piece of furniture shares when it comes alive: its picture
// (a still or a looping animation) standing on its foot point, and its
// shadow on the floor of its room.
#include <string>

#include "game/level/objects/LevelObject.h"
#include "game/objects/geometry/Vec2f.h"

class Tile;

class FurnitureSetup {
 public:
  // Names the sprite, shows the picture (an animation when the name ends in
  // "_") and stands it on the bottom-centre anchor moved by spriteOffset.
  static void showPicture(LevelObject& object, const std::string& spriteName, const std::string& picture,
                          float animationSpeed, vexlo::Vec2f spriteOffset);
  // The shadow of the tile's room, at the sprite's position + shadowOffset.
  static void placeShadow(LevelObject& object, bool hasShadow, const LevelObject::ShadowData& shadow,
                          vexlo::Vec2f shadowOffset, const Tile* tile);
};
