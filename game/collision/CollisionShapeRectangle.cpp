/*
 * Answers collision queries for an axis-aligned box, choosing the geometry function by the other
 * shape's concrete type. Position and size are read afresh on each call, so moving or resizing a
 * shape needs no update step.
 */
#include "game/collision/CollisionShapeRectangle.h"

#include "game/collision/CollisionGeometry.h"
#include "game/collision/CollisionShapeCircle.h"
#include "game/collision/CollisionShapeLineSegment.h"

namespace vexlo {

bool CollisionShapeRectangle::checkCollision(CollisionShape* other, CollisionInfo* info) {
  const collision::Box self{getPosition(), v};
  bool hit = false;
  if (auto* c = dynamic_cast<CollisionShapeCircle*>(other)) {
    hit = collision::touches(collision::Circle{c->getPosition(), c->getR()}, self);
  } else if (auto* s = dynamic_cast<CollisionShapeLineSegment*>(other)) {
    // The segment goes first, the order CollisionShapeLineSegment also uses for this pair, so both
    // directions make the same call.
    hit = collision::touches(collision::Segment{s->getPosition(), s->getV()}, self);
  } else if (auto* b = dynamic_cast<CollisionShapeRectangle*>(other)) {
    hit = collision::touches(self, collision::Box{b->getPosition(), b->getV()});
  }
  if (hit && info != nullptr) *info = CollisionInfo{this, other};
  return hit;
}

std::vector<Vec2f> CollisionShapeRectangle::getCollisionPoints(CollisionShape* other) {
  const collision::Box self{getPosition(), v};
  if (auto* c = dynamic_cast<CollisionShapeCircle*>(other))
    return collision::crossings(self, collision::Circle{c->getPosition(), c->getR()});
  if (auto* s = dynamic_cast<CollisionShapeLineSegment*>(other))
    return collision::crossings(self, collision::Segment{s->getPosition(), s->getV()});
  if (auto* b = dynamic_cast<CollisionShapeRectangle*>(other))
    return collision::crossings(self, collision::Box{b->getPosition(), b->getV()});
  // Reached when other is null or of a kind not listed above, where checkCollision returns false.
  return {};
}

Rect CollisionShapeRectangle::getBoundingBox() {
  const Vec2f p = getPosition();
  // The size is passed on unchanged: unlike the segment's box, a negative v is not normalised.
  return Rect(p.x, p.y, v.x, v.y);
}

}  // namespace vexlo
