/*
 * Boxes a segment whichever way it points: start (10, 4) with v (-6, 3) gives corner (4, 4), size
 * 6 by 3.
 */
#include "game/collision/CollisionShapeLineSegment.h"

#include <algorithm>
#include <cmath>

namespace vexlo {

Rect CollisionShapeLineSegment::getBoundingBox() {
  const Vec2f s = getPosition();
  const Vec2f e = s + v;
  return Rect(std::min(s.x, e.x), std::min(s.y, e.y), std::fabs(v.x), std::fabs(v.y));
}

}  // namespace vexlo
