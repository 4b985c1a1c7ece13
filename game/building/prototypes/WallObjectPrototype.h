#pragma once
// A decoration on a room's back wall: extinguisher, no-smoking sign, notice
// board, posters.
#include <memory>
#include <string>

#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/prototypes/ShadowData.h"
#include "game/objects/geometry/Vec2f.h"

class WallObjectPrototype : public LevelObjectPrototype {
 public:
  enum Type { FireEx = 0, NoSmoking = 1, Board = 2, PosterA = 3, PosterB = 4 };

  // Posters are drawn from the process-wide lrand48 (decoration). Any other
  // value gives an empty picture.
  static std::unique_ptr<WallObjectPrototype> create(Type type);

  std::string picture;
  float animationSpeed = 0.0f;
  vexlo::Vec2f spriteOffset;
  vexlo::Vec2f positionOffset;
  bool hasShadow = false;
  ShadowData shadow;
  vexlo::Vec2f shadowOffset;
};
