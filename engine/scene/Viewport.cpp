/*
 * Computes the scale and centred position of the design area once, then uses both for conversions
 * in either direction. For a 240 x 350 design in an 800 x 1200 window, the scale is 800 / 240 =
 * 3.33, or 3 with integer scaling; the drawn area is then 720 x 1050 at (40, 75).
 */
#include "engine/scene/Viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {

Viewport::Viewport(Size design, Size window, bool integerScaling) : design_(design), window_(window) {
  // An empty size, such as that of a minimised window, gets scale 1, so the conversions never
  // divide by zero.
  if (design.width <= 0 || design.height <= 0 || window.width <= 0 || window.height <= 0) {
    scale_ = 1.0f;
    area_ = Rect({0, 0}, design);
    return;
  }
  float scale = std::min(window.width / design.width, window.height / design.height);
  // Scales below 1 stay fractional, as rounding down would give 0.
  if (integerScaling && scale >= 1.0f) scale = std::floor(scale);
  scale_ = scale;
  const Size drawn{design.width * scale, design.height * scale};
  // Whole-pixel origins keep the picture aligned to the window's pixel grid.
  area_ = Rect(
      {std::floor((window.width - drawn.width) * 0.5f), std::floor((window.height - drawn.height) * 0.5f)},
      drawn);
}

Vec2 Viewport::windowToDesign(Vec2 pixel) const {
  // Subtracting from the design height flips y: in the example above, window pixel (40, 75)
  // becomes design point (0, 350), the top-left corner.
  return {(pixel.x - area_.origin.x) / scale_, design_.height - (pixel.y - area_.origin.y) / scale_};
}

Vec2 Viewport::designToWindow(Vec2 point) const {
  return {area_.origin.x + point.x * scale_, area_.origin.y + (design_.height - point.y) * scale_};
}

}  // namespace engine
