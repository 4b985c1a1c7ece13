#pragma once
#include "game/collision/CollisionShape.h"

namespace vexlo {

// A line segment from its position (the start) to position + v (the end).
class CollisionShapeLineSegment : public CollisionShape {
 public:
  CollisionShapeLineSegment(const Vec2f& origin, const Vec2f& offset) : CollisionShape(origin, Kind::LineSegment), v(offset) {}

  void setV(const Vec2f& vector) { v = vector; }
  const Vec2f& getV() const { return v; }

  Rect getBoundingBox() override;

 private:
  Vec2f v;
};

}  // namespace vexlo
