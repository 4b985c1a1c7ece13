#pragma once
// The player as the world sees her: where she is, whether she is dashing and
// the slash the dash writes. The player actor implements it.
#include "game/objects/geometry/Vec2f.h"

class LevelPlayer {
 public:
  virtual vexlo::Vec2f playerPosition() const = 0;
  virtual bool isDashing() const = 0;
  // The slash of the current or last dash.
  virtual vexlo::Vec2f slashValue() const = 0;

 protected:
  ~LevelPlayer() = default;
};
