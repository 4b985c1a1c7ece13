/*
 * Compares, hit-tests and combines rectangles, working out the far edges from origin plus size
 * each time. Sizes are not normalised on entry, so a negative one puts the maximum below the
 * minimum and containsPoint then rejects the points between them.
 */
#include "game/objects/geometry/Rect.h"

#include <algorithm>

namespace vexlo {

void Rect::setRect(float x, float y, float width, float height) {
  origin.set(x, y);
  size.setSize(width, height);
}

bool Rect::equals(const Rect& r) const {
  return origin == r.origin && size.equals(r.size);
}

bool Rect::containsPoint(const Vec2f& p) const {
  return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= origin.y + size.height;
}

bool Rect::intersectsRect(const Rect& r) const {
  // Overlap is the absence of a gap on any of the four sides; the strict comparisons are what let
  // touching edges count.
  return !(getMaxX() < r.getMinX() || getMinX() > r.getMaxX() || r.getMinY() > origin.y + size.height ||
           r.origin.y + r.size.height < getMinY());
}

Rect Rect::unionWithRect(const Rect& r) const {
  auto ordered = [](float a, float b) { return a <= b ? std::pair{a, b} : std::pair{b, a}; };
  // An x of 5 with width -3 becomes the range 2 to 5.
  const auto [ax0, ax1] = ordered(origin.x, origin.x + size.width);
  const auto [ay0, ay1] = ordered(origin.y, origin.y + size.height);
  const auto [bx0, bx1] = ordered(r.origin.x, r.origin.x + r.size.width);
  const auto [by0, by1] = ordered(r.origin.y, r.origin.y + r.size.height);
  const float x0 = std::min(ax0, bx0);
  const float y0 = std::min(ay0, by0);
  return Rect(x0, y0, std::max(ax1, bx1) - x0, std::max(ay1, by1) - y0);
}

void Rect::merge(const Rect& r) {
  // Both maxima are taken before the origin moves, since they are computed from it and the new
  // sizes would otherwise be wrong.
  const float maxX = std::max(getMaxX(), r.getMaxX());
  const float maxY = std::max(origin.y + size.height, r.origin.y + r.size.height);
  origin.x = std::min(getMinX(), r.getMinX());
  origin.y = std::min(getMinY(), r.getMinY());
  size.width = maxX - origin.x;
  size.height = maxY - origin.y;
}

}  // namespace vexlo
