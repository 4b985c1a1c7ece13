/*
 * Boxes a circle: centre (5, 5) and radius 2 give corner (3, 3), size 4 by 4.
 */
#include "game/collision/CollisionShapeCircle.h"

namespace vexlo {

Rect CollisionShapeCircle::getBoundingBox() {
  const Vec2f p = getPosition();
  return Rect(p.x - r, p.y - r, 2.0f * r, 2.0f * r);
}

}  // namespace vexlo
