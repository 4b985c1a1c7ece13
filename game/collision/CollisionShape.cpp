/*
 * Places a shape in the test space as a plain geometric value and lets the geometry functions
 * compare two of them. Both queries go through testShape(), which reads getPosition(), so the
 * position is worked out anew for every test. Each shape asks its own manager, so the answer means
 * something only when both end up in the same space.
 */
#include "game/collision/CollisionShape.h"

#include "game/collision/CollisionManagerObject.h"
#include "game/collision/CollisionShapeCircle.h"
#include "game/collision/CollisionShapeLineSegment.h"
#include "game/collision/CollisionShapeRectangle.h"

namespace vexlo {

// The manager lists raw pointers, so a shape that died without leaving would stay there dangling.
CollisionShape::~CollisionShape() {
  if (manager != nullptr) manager->removeCollisionShape(this);
}

Vec2f CollisionShape::getPosition() {
  if (manager != nullptr) return manager->getPositionRelativeToNode(this);
  return position;
}

std::optional<collision::Shape> CollisionShape::testShape() {
  switch (kind) {
    case Kind::Circle:
      // The casts are unchecked: the kind given to the constructor must match the real class.
      return collision::Circle{getPosition(), static_cast<CollisionShapeCircle*>(this)->getR()};
    case Kind::LineSegment:
      return collision::Segment{getPosition(), static_cast<CollisionShapeLineSegment*>(this)->getV()};
    case Kind::Rectangle:
      return collision::Box{getPosition(), static_cast<CollisionShapeRectangle*>(this)->getV()};
    case Kind::Other:
      break;
  }
  return std::nullopt;
}

bool CollisionShape::checkCollision(CollisionShape* other, CollisionInfo* info) {
  if (other == nullptr) return false;
  const std::optional<collision::Shape> self = testShape();
  const std::optional<collision::Shape> that = other->testShape();
  if (!self || !that || !collision::shapesTouch(*self, *that)) return false;
  // Written only on a hit; after a miss the caller's info keeps its old contents.
  if (info != nullptr) *info = CollisionInfo{this, other};
  return true;
}

std::vector<Vec2f> CollisionShape::getCollisionPoints(CollisionShape* other) {
  if (other == nullptr) return {};
  const std::optional<collision::Shape> self = testShape();
  const std::optional<collision::Shape> that = other->testShape();
  if (!self || !that) return {};
  return collision::shapeCrossings(*self, *that);
}

}  // namespace vexlo
