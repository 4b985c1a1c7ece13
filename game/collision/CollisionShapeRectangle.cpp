/*
 * Boxes a rectangle, which is its own bounding box, at its test-space position.
 */
#include "game/collision/CollisionShapeRectangle.h"

namespace vexlo {

Rect CollisionShapeRectangle::getBoundingBox() {
  const Vec2f p = getPosition();
  return Rect(p.x, p.y, v.x, v.y);
}

}  // namespace vexlo
