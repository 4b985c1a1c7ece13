#pragma once
// One wall piece a decorator is going to make.
#include <string>

#include "game/objects/geometry/Vec2f.h"

struct DecorationPrototype {
  // 0 front piece, 1 back piece, 2 back piece with a shadow on its left,
  // 3 back piece with a shadow on its right.
  int kind = 0;
  std::string picture;
  // Picture offset from the position.
  vexlo::Vec2f offset;
  // World position; it also decides the drawing order.
  vexlo::Vec2f position;
};
