#pragma once
// One finger (or the mouse button) on the screen, in design coordinates.
#include "engine/scene/Math.h"

namespace engine {

struct Touch {
  int id = 0;
  Vec2 start;     // where it began
  Vec2 previous;  // at the report before this one
  Vec2 location;  // now
};

}  // namespace engine
