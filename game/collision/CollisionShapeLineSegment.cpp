/*
 * Tests a segment against another shape by finding that shape's concrete type with dynamic_cast
 * and handing plain geometry values to the collision functions. The yes/no test and the list of
 * crossing points each carry their own chain of casts. A new kind of shape therefore needs a
 * branch in both.
 */
#include "game/collision/CollisionShapeLineSegment.h"

#include <algorithm>
#include <cmath>

#include "game/collision/CollisionGeometry.h"
#include "game/collision/CollisionShapeCircle.h"
#include "game/collision/CollisionShapeRectangle.h"

namespace vexlo {

bool CollisionShapeLineSegment::checkCollision(CollisionShape* other, CollisionInfo* info) {
  const collision::Segment self{getPosition(), v};
  bool hit = false;
  if (auto* c = dynamic_cast<CollisionShapeCircle*>(other)) {
    hit = collision::touches(collision::Circle{c->getPosition(), c->getR()}, self);
  } else if (auto* s = dynamic_cast<CollisionShapeLineSegment*>(other)) {
    hit = collision::touches(self, collision::Segment{s->getPosition(), s->getV()});
  } else if (auto* b = dynamic_cast<CollisionShapeRectangle*>(other)) {
    hit = collision::touches(self, collision::Box{b->getPosition(), b->getV()});
  }
  // A miss leaves info untouched, so the caller must look at the result before reading it.
  if (hit && info != nullptr) *info = CollisionInfo{this, other};
  return hit;
}

std::vector<Vec2f> CollisionShapeLineSegment::getCollisionPoints(CollisionShape* other) {
  const collision::Segment self{getPosition(), v};
  if (auto* c = dynamic_cast<CollisionShapeCircle*>(other))
    return collision::crossings(self, collision::Circle{c->getPosition(), c->getR()});
  if (auto* s = dynamic_cast<CollisionShapeLineSegment*>(other))
    return collision::crossings(self, collision::Segment{s->getPosition(), s->getV()});
  if (auto* b = dynamic_cast<CollisionShapeRectangle*>(other))
    return collision::crossings(self, collision::Box{b->getPosition(), b->getV()});
  return {};
}

Rect CollisionShapeLineSegment::getBoundingBox() {
  const Vec2f s = getPosition();
  const Vec2f e = s + v;
  // v may point towards smaller coordinates, so the corner takes the lesser end: start x 10 with
  // v.x -4 ends at 6, giving x 6 and width 4.
  return Rect(std::min(s.x, e.x), std::min(s.y, e.y), std::fabs(v.x), std::fabs(v.y));
}

}  // namespace vexlo
