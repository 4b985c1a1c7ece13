#pragma once
// A game object whose engine node is the space of collision tests: it holds
// registered shapes (not owned) and answers which of them a shape touches.
// Every registered shape's position is converted from the object it is bound
// to into this space at every test; nothing is cached.
#include <memory>
#include <vector>

#include "game/collision/CollisionInfo.h"
#include "game/objects/GameObject.h"

namespace vexlo {

class CollisionShape;
class CollisionManagerObjectData;

class CollisionManagerObject : public GameObject {
 public:
  static std::shared_ptr<CollisionManagerObject> create();
  // Registered shapes are told that their manager is gone.
  ~CollisionManagerObject() override;

  // Appends the shape, taking it from any other manager first; a shape is in
  // at most one manager's list, once.
  void addCollisionShape(CollisionShape* shape);
  // Forgets the shape (and the pairs it was part of).
  void removeCollisionShape(CollisionShape* shape);
  const std::vector<CollisionShape*>& getCollisionShapes() const;

  // The shape's position in this manager's space: from its owner's object
  // coordinates through world space; an unbound shape's local position as is.
  Vec2f getPositionRelativeToNode(CollisionShape* shape);

  // Tests `shape` against every registered shape, in registration order (a
  // registered query shape meets itself too). An unregistered shape is placed
  // in this manager's space for the call. One record per hit is appended to
  // a given list.
  bool checkCollision(CollisionShape* shape, std::vector<CollisionInfo>* list = nullptr);

  // Pair tracking, once a frame: exits of pairs that stopped touching, then
  // enters of ordered pairs (A, B) whose bounding boxes meet and which touch.
  // Each pair reports to its first shape; nothing while a pair keeps touching.
  void checkCollisions();

  // Every registered shape in red, into the debug draw node (cleared first).
  void drawDebug();

 private:
  explicit CollisionManagerObject(CollisionManagerObjectData* data);
  CollisionManagerObjectData* managerData() const;
  bool isRegistered(CollisionShape* shape) const;
};

}  // namespace vexlo
