/*
 * A dying shape unregisters itself, and a shape's position comes from its manager while it has
 * one.
 */
#include "game/collision/CollisionShape.h"

#include "game/collision/CollisionManagerObject.h"

namespace vexlo {

CollisionShape::~CollisionShape() {
  if (manager != nullptr) manager->removeCollisionShape(this);
}

Vec2f CollisionShape::getPosition() {
  if (manager != nullptr) return manager->getPositionRelativeToNode(this);
  return position;
}

}  // namespace vexlo
