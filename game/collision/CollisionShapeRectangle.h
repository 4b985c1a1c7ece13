#pragma once
#include "game/collision/CollisionShape.h"

namespace vexlo {

// An axis-aligned rectangle: the position is its corner with the smallest
// coordinates and v its size (width, height), assumed positive by the tests.
class CollisionShapeRectangle : public CollisionShape {
 public:
  CollisionShapeRectangle(const Vec2f& origin, const Vec2f& offset) : CollisionShape(origin, Kind::Rectangle), v(offset) {}

  void setV(const Vec2f& size) { v = size; }
  const Vec2f& getV() const { return v; }

  Rect getBoundingBox() override;

 private:
  Vec2f v;
};

}  // namespace vexlo
