#pragma once
// An axis-aligned rectangle: origin is the corner with the smallest
// coordinates when the size is positive. Negative sizes are kept as given;
// only unionWithRect orders the extents.
#include "game/objects/geometry/Size.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {

class Rect {
 public:
  Vec2f origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
  constexpr Rect(const Rect&) = default;
  constexpr Rect& operator=(const Rect&) = default;

  void setRect(float x, float y, float width, float height);

  float getMinX() const { return origin.x; }
  float getMidX() const { return origin.x + size.width * 0.5f; }
  float getMaxX() const { return origin.x + size.width; }
  float getMinY() const { return origin.y; }
  float getMidY() const { return origin.y + size.height * 0.5f; }

  // Origins exactly, sizes within the float epsilon.
  bool equals(const Rect& r) const;
  // The border counts as inside.
  bool containsPoint(const Vec2f& p) const;
  // Touching along an edge or at a corner counts.
  bool intersectsRect(const Rect& r) const;
  // Spans both rectangles; negative sizes are ordered first.
  Rect unionWithRect(const Rect& r) const;
  // In place; unlike unionWithRect, negative sizes are taken as they are.
  void merge(const Rect& r);
};

}  // namespace vexlo
