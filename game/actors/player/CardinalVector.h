#pragma once
// Which of the four screen directions a vector points to most: the facing
// every actor chooses its pictures by.
#include "game/objects/geometry/Vec2f.h"

class CardinalVector {
 public:
  enum Facing { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };

  // Compares the whole-pixel parts of |x| and |y|; on a tie the vertical
  // sign decides, and the zero vector gives None.
  static int nearestCardinalDirForVector(vexlo::Vec2f v);
};
