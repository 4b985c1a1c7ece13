#pragma once
#include "game/collision/CollisionShape.h"

namespace vexlo {

// A circle: the position is its centre.
class CollisionShapeCircle : public CollisionShape {
 public:
  CollisionShapeCircle(const Vec2f& origin, float radius) : CollisionShape(origin, Kind::Circle), r(radius) {}

  void setR(float radius) { r = radius; }
  float getR() const { return r; }

  Rect getBoundingBox() override;

 private:
  float r;
};

}  // namespace vexlo
