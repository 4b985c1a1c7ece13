/*
 * Finds the other shape's kind by dynamic cast, turns both shapes into plain values and leaves the
 * answer to the collision geometry functions. Positions are read again at every call, and they
 * share one space only while both shapes have the same manager.
 */
#include "game/collision/CollisionShapeCircle.h"

#include "game/collision/CollisionGeometry.h"
#include "game/collision/CollisionShapeLineSegment.h"
#include "game/collision/CollisionShapeRectangle.h"

namespace vexlo {

bool CollisionShapeCircle::checkCollision(CollisionShape* other, CollisionInfo* info) {
  const collision::Circle self{getPosition(), r};
  bool hit = false;
  // A null shape fails every cast, so it ends as no hit.
  if (auto* c = dynamic_cast<CollisionShapeCircle*>(other)) {
    hit = collision::touches(self, collision::Circle{c->getPosition(), c->getR()});
  } else if (auto* s = dynamic_cast<CollisionShapeLineSegment*>(other)) {
    hit = collision::touches(self, collision::Segment{s->getPosition(), s->getV()});
  } else if (auto* b = dynamic_cast<CollisionShapeRectangle*>(other)) {
    hit = collision::touches(self, collision::Box{b->getPosition(), b->getV()});
  }
  // On a miss the caller's info is left untouched.
  if (hit && info != nullptr) *info = CollisionInfo{this, other};
  return hit;
}

std::vector<Vec2f> CollisionShapeCircle::getCollisionPoints(CollisionShape* other) {
  const collision::Circle self{getPosition(), r};
  if (auto* c = dynamic_cast<CollisionShapeCircle*>(other))
    return collision::crossings(self, collision::Circle{c->getPosition(), c->getR()});
  if (auto* s = dynamic_cast<CollisionShapeLineSegment*>(other))
    return collision::crossings(self, collision::Segment{s->getPosition(), s->getV()});
  if (auto* b = dynamic_cast<CollisionShapeRectangle*>(other))
    return collision::crossings(self, collision::Box{b->getPosition(), b->getV()});
  return {};
}

Rect CollisionShapeCircle::getBoundingBox() {
  const Vec2f p = getPosition();
  // Centre (5, 5) with radius 2 gives a 4 by 4 box at (3, 3).
  return Rect(p.x - r, p.y - r, 2.0f * r, 2.0f * r);
}

}  // namespace vexlo
