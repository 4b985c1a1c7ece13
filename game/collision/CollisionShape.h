#pragma once
// A circle, line segment or axis-aligned rectangle that a collision manager
// tests. A shape bound to a game object is placed by it (its position is in
// the object's coordinates); an unbound one is placed in the manager's space.
// Every kind can be tested against every kind; both orders give the same
// answer.
#include <optional>
#include <string>
#include <vector>

#include "game/collision/CollisionGeometry.h"
#include "game/collision/CollisionInfo.h"
#include "game/core/Event.h"
#include "game/objects/geometry/Rect.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {

class CollisionManagerObject;
class GameObject;

class CollisionShape {
 public:
  // The closed set of kinds the tests know; any other subclass is Other and
  // touches nothing.
  enum class Kind { Circle, LineSegment, Rectangle, Other };

  // A registered shape leaves its manager.
  virtual ~CollisionShape();
  CollisionShape(const CollisionShape&) = delete;
  CollisionShape& operator=(const CollisionShape&) = delete;

  // Fired by CollisionManagerObject::checkCollisions, for pairs led by this shape.
  Event<void(CollisionInfo*)> onCollisionEnter;
  Event<void(CollisionInfo*)> onCollisionExit;
  std::string tag;           // "player", "zombie", ... compared after a query
  void* userData = nullptr;  // for the creator (the player, the zombie)

  // Whether the shapes touch; on success a given info gets this shape and
  // other. A null other, or a kind the test does not know, gives false.
  virtual bool checkCollision(CollisionShape* other, CollisionInfo* info);
  // Where the outlines cross, relative to this shape's own position; empty
  // for a null other or a kind the test does not know.
  virtual std::vector<Vec2f> getCollisionPoints(CollisionShape* other);
  // In the test space (the manager's, while registered).
  virtual Rect getBoundingBox() = 0;

  Kind getKind() const { return kind; }
  // The shape as the tests see it (at getPosition()); none for Other.
  std::optional<collision::Shape> testShape();

  void setPosition(const Vec2f& p) { position = p; }
  // The position the tests use: in the manager's space while registered (or
  // queried), the local position otherwise.
  Vec2f getPosition();
  const Vec2f& getLocalPosition() const { return position; }

  CollisionManagerObject* getManager() const { return manager; }
  GameObject* getOwner() const { return owner; }
  // Called by GameObject::bindCollisionShape (and with null on release).
  void setOwner(GameObject* object) { owner = object; }

 protected:
  explicit CollisionShape(const Vec2f& p, Kind k = Kind::Other) : position(p), kind(k) {}

 private:
  friend class CollisionManagerObject;

  Vec2f position;
  CollisionManagerObject* manager = nullptr;
  GameObject* owner = nullptr;
  Kind kind;
};

}  // namespace vexlo
