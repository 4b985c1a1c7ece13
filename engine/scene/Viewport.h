#pragma once
// Where the design area lands in a window (show-all: all of it visible, its
// aspect kept, the rest letterboxed), and the conversions between window
// pixels (origin top-left, y down) and design points (origin bottom-left, y up).
#include "engine/scene/Math.h"

namespace engine {

class Viewport {
 public:
  Viewport() = default;
  // integerScaling: use the largest whole scale that fits when it is at
  // least 1, so pixels stay crisp; otherwise the largest fractional scale.
  Viewport(Size design, Size window, bool integerScaling);

  Size design() const { return design_; }
  Size window() const { return window_; }
  float scale() const { return scale_; }
  // The drawn area in window pixels (x, y of its top-left corner).
  Rect area() const { return area_; }

  Vec2 windowToDesign(Vec2 pixel) const;
  Vec2 designToWindow(Vec2 point) const;

 private:
  Size design_{240, 350};
  Size window_{240, 350};
  float scale_ = 1.0f;
  Rect area_{0, 0, 240, 350};
};

}  // namespace engine
