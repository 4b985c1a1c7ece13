#pragma once
// A node of the game's own object tree. It wraps one engine node, mirrors the
// engine's parent/child structure and decides the update order: an object
// updates itself, then its children, depth first. Removal is deferred: a
// removed child stays alive until its former parent's next update, so
// objects may remove themselves from inside their own handlers.
#include <memory>
#include <string>
#include <vector>

#include "game/core/Event.h"
#include "game/objects/geometry/Rect.h"
#include "game/objects/geometry/Vec2f.h"

namespace engine {
class Node;
}

namespace vexlo {

class GameObjectData;
class CollisionShape;

class GameObject {
 public:
  // A plain object: an engine node anchored at (0, 0) named "GameObject",
  // plus a hidden debug draw node.
  static std::shared_ptr<GameObject> create();
  // The root of a scene: its engine node is a RootNode, which drives the
  // frames and turns input into the engine singleton's events.
  static std::shared_ptr<GameObject> createRoot();
  // The object an engine node belongs to, if it belongs to one.
  static std::shared_ptr<GameObject> fromNode(const engine::Node* node);

  virtual ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Releases children removed since the last update, fires onUpdate, then
  // updates the children in order (the list is re-read at every step).
  virtual void update(float dt);
  virtual void setOrder(int order);
  virtual int getOrder();
  virtual void setScaleX(float s);
  virtual float getScaleX();
  virtual void setScaleY(float s);
  virtual float getScaleY();
  virtual void setScale(float s);
  virtual float getScale();
  virtual void setPosition(const Vec2f& p);
  virtual Vec2f getPosition();
  virtual void setPosition(float x, float y);
  virtual void setPositionX(float x);
  virtual float getPositionX();
  virtual void setPositionY(float y);
  virtual float getPositionY();
  // Degrees, clockwise.
  virtual void setRotation(float degrees);
  virtual float getRotation();
  // Between the object's space (measured from its anchor point) and world space.
  virtual Vec2f convertToWorldCoordinates(Vec2f p);
  virtual Vec2f convertToObjectCoordinates(Vec2f p);
  virtual void setVisible(bool visible);
  virtual bool isVisible();

  // A frozen object and everything below it stand still: its parent skips
  // its update, and its engine node's actions, calls and input wait (a
  // paused game's world). Not one of the engine's virtual slots.
  void setFrozen(bool on);
  bool isFrozen() const;

  // No check for a child that already has a parent or is already listed.
  void addChild(std::shared_ptr<GameObject> child, int order = 0);
  // No check that child is a child of this object.
  void removeChild(std::shared_ptr<GameObject> child);
  std::shared_ptr<GameObject> getParent();
  int childCount();
  // Empty when index is out of range.
  std::shared_ptr<GameObject> getChild(int index);
  // The first index of child, or -1.
  int getChildIndex(const std::shared_ptr<GameObject>& child);

  std::string getName();
  void setName(const std::string& name);
  void setUserData(void* pointer) { userData = pointer; }
  void* getUserData() { return userData; }

  // Takes ownership; a previously bound shape is released and deleted.
  void bindCollisionShape(CollisionShape* shape);
  CollisionShape* getCollisionShape();

  // Debug drawings in object coordinates; they accumulate.
  void drawDebugPointer(const Vec2f& p);
  void drawDebugRect(const Rect& rect);

  // The wrapped engine node, for engine calls of the kinds built on this one.
  engine::Node* getNode() const;
  GameObjectData* getData() const { return data; }
  std::shared_ptr<GameObject> getSelf() const { return self.lock(); }

  Event<void(float)> onUpdate;

 protected:
  // Takes ownership of the data, which already holds the engine node.
  explicit GameObject(GameObjectData* data);
  // Completes a new object: its weak self-pointer, and the engine node's user
  // data pointing at it. Every create() calls this.
  static void adopt(const std::shared_ptr<GameObject>& object);

  std::vector<std::shared_ptr<GameObject>> children;
  std::weak_ptr<GameObject> parent;
  std::weak_ptr<GameObject> self;

 private:
  GameObjectData* data;
  void* userData = nullptr;
};

}  // namespace vexlo
