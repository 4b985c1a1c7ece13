#pragma once
// Furniture that blocks the way: lockers, the sword stand, the vending
// machine, stair blockers, TV and desktop tables.
#include <memory>
#include <string>

#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/prototypes/ShadowData.h"
#include "game/objects/geometry/Rect.h"
#include "game/objects/geometry/Vec2f.h"

class BlockingObjectPrototype : public LevelObjectPrototype {
 public:
  enum Type {
    Lockers = 0,
    LockersRed = 1,
    LockersLeftEnd = 2,
    LockersRightEnd = 3,
    SwordStand = 4,
    PipPopMachine = 5,
    StairBlocker = 6,
    TVTable = 7,
    DesktopTable = 8,
    DesktopSpecialTable = 9,
  };

  // Any other value gives an empty picture and default members.
  static std::unique_ptr<BlockingObjectPrototype> create(Type type);

  std::string picture;  // a picture, or an animation when it ends in "_"
  float animationSpeed = 0.0f;
  vexlo::Vec2f spriteOffset;
  // Solid area relative to the tile's ground position (before positionOffset).
  vexlo::Rect rect;
  vexlo::Vec2f positionOffset;
  bool hasShadow = false;
  ShadowData shadow;
  vexlo::Vec2f shadowOffset;  // from the object's position
};
