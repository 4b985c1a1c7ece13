#pragma once
// One touch as the engine reports it, in design coordinates.
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {

struct GameTouch {
  int id = 0;
  Vec2f startLocation;     // where the touch began
  Vec2f previousLocation;  // at the previous report of this touch
  Vec2f location;          // now
};

}  // namespace vexlo
