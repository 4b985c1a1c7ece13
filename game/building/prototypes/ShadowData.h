#pragma once
// The shadow a piece of furniture casts on the floor, as its prototype
// records it; the live object makes the sprite (LevelObject::setupShadow).
#include "game/objects/geometry/Size.h"

struct ShadowData {
  // 0 pixel shadow, 1 circular shadow.
  int type = 0;
  vexlo::Size size;
};
