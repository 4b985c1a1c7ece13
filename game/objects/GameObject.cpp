/*
 * Keeps a tree of game objects in step with the engine's node tree. Position, scale, visibility,
 * name and the frozen state are written to the engine node and read back from it, while the child
 * list, parent link and collision shape live on the game side. adopt links a node back to its
 * object, fromNode follows that link, and the destructor cuts it. removeChild parks a child in
 * pendingRelease, which the next update empties.
 */
#include "game/objects/GameObject.h"

#include <algorithm>

#include "engine/render/DrawNode.h"
#include "game/collision/CollisionShape.h"
#include "game/core/RootNode.h"
#include "game/objects/GameObjectData.h"

namespace vexlo {

namespace {
// Green at half opacity, so what lies under a debug drawing still shows.
const engine::Color4F kDebugColor{0.0f, 1.0f, 0.0f, 0.5f};
}

GameObject::GameObject(GameObjectData* objectData) : data(objectData) {}

GameObject::~GameObject() {
  // Goes first because it reads the data, which is deleted below.
  bindCollisionShape(nullptr);
  if (data->node) {
    // The node may outlive us inside the engine tree; it must not lead back here.
    if (data->node->userData() == &self) data->node->setUserData(nullptr);
    data->node.reset();
  }
  // Drops the children still waiting in pendingRelease too. Listed children go after it; for them
  // getParent is already empty, as the last shared owner of this object is gone.
  delete data;
  children.clear();
}

// Must run once a shared_ptr owns the object. The node gets the address of the member self, not of
// the object, so that fromNode can lock it.
void GameObject::adopt(const std::shared_ptr<GameObject>& object) {
  object->self = object;
  if (object->data->node) object->data->node->setUserData(&object->self);
}

std::shared_ptr<GameObject> GameObject::create() {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName("GameObject");
  auto* objectData = new GameObjectData(node);
  objectData->debugDraw = engine::DrawNode::create();
  objectData->debugDraw->setVisible(false);
  // Added to the engine node directly, so childCount and getChild do not see it.
  node->addChild(objectData->debugDraw, 1000);
  std::shared_ptr<GameObject> object(new GameObject(objectData));
  adopt(object);
  return object;
}

std::shared_ptr<GameObject> GameObject::createRoot() {
  // No debugDraw is made here, so the debug drawing methods return at once on a root.
  std::shared_ptr<GameObject> object(new GameObject(new GameObjectData(RootNode::create())));
  object->self = object;  // the root's node carries no user data
  return object;
}

std::shared_ptr<GameObject> GameObject::fromNode(const engine::Node* node) {
  if (!node || !node->userData()) return nullptr;
  // User data on a node is taken to be the weak pointer set by adopt, so nothing else may be
  // stored there. The result is empty once the object is gone.
  return static_cast<std::weak_ptr<GameObject>*>(node->userData())->lock();
}

engine::Node* GameObject::getNode() const {
  return data->node.get();
}

void GameObject::update(float dt) {
  {
    // Swapped out first: a released child's destructor may remove others.
    std::vector<std::shared_ptr<GameObject>> released;
    released.swap(data->pendingRelease);
  }
  onUpdate(dt);
  // An index is used because handlers may grow or shrink the list, which would invalidate
  // iterators. A child appended during the walk is still reached. With A, B, C and A removing
  // itself at i = 0, B moves to slot 0 and the next step updates C.
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Removing an entry at or before i shifts the rest down, so the one that
    // moves into slot i is skipped in this walk (intended).
    std::shared_ptr<GameObject> child = children[i];
    // The frozen state is tested only here, so calling update directly on a frozen object still
    // runs it.
    if (!child->isFrozen()) child->update(dt);
  }
}

void GameObject::setFrozen(bool on) {
  data->node->setFrozen(on);
}

bool GameObject::isFrozen() const {
  return data->node->isFrozen();
}

void GameObject::addChild(std::shared_ptr<GameObject> child, int order) {
  if (!child) return;
  children.push_back(child);
  child->parent = self;
  // The order goes only to the engine node; the update walk follows the order of insertion.
  data->node->addChild(child->data->node, order);
}

void GameObject::removeChild(std::shared_ptr<GameObject> child) {
  if (!child) return;
  // This reference keeps a child alive that is removing itself from inside its own update.
  data->pendingRelease.push_back(child);
  children.erase(std::remove(children.begin(), children.end(), child), children.end());
  child->parent.reset();
  // A node that has meanwhile been placed under another engine parent is left there.
  if (child->data->node && child->data->node->parent() == data->node.get())
    data->node->removeChild(child->data->node.get(), true);
}

std::shared_ptr<GameObject> GameObject::getParent() {
  return parent.lock();
}

int GameObject::childCount() {
  return static_cast<int>(children.size());
}

std::shared_ptr<GameObject> GameObject::getChild(int index) {
  if (index < 0 || index >= childCount()) return nullptr;
  return children[static_cast<std::size_t>(index)];
}

int GameObject::getChildIndex(const std::shared_ptr<GameObject>& child) {
  const auto it = std::find(children.begin(), children.end(), child);
  return it == children.end() ? -1 : static_cast<int>(it - children.begin());
}

void GameObject::setOrder(int order) {
  data->node->setLocalOrder(order);
}
int GameObject::getOrder() {
  return data->node->localOrder();
}
void GameObject::setScaleX(float s) {
  data->node->setScaleX(s);
}
float GameObject::getScaleX() {
  return data->node->scaleX();
}
void GameObject::setScaleY(float s) {
  data->node->setScaleY(s);
}
float GameObject::getScaleY() {
  return data->node->scaleY();
}
void GameObject::setScale(float s) {
  data->node->setScale(s);
}
float GameObject::getScale() {
  // Stands for both axes only while they are scaled alike.
  return data->node->scaleX();
}
void GameObject::setPosition(const Vec2f& p) {
  data->node->setPosition(p.x, p.y);
}
Vec2f GameObject::getPosition() {
  const engine::Vec2 p = data->node->position();
  return {p.x, p.y};
}
void GameObject::setPosition(float x, float y) {
  data->node->setPosition(x, y);
}
void GameObject::setPositionX(float x) {
  // Goes to the node directly, so a subclass that overrides setPosition is not called from here.
  data->node->setPosition(x, data->node->position().y);
}
float GameObject::getPositionX() {
  return data->node->position().x;
}
void GameObject::setPositionY(float y) {
  data->node->setPosition(data->node->position().x, y);
}
float GameObject::getPositionY() {
  return data->node->position().y;
}
void GameObject::setRotation(float degrees) {
  data->node->setRotation(degrees);
}
float GameObject::getRotation() {
  return data->node->rotation();
}

Vec2f GameObject::convertToWorldCoordinates(Vec2f p) {
  const engine::Vec2 w = data->node->fromAnchorSpace(vv(p));
  return {w.x, w.y};
}

Vec2f GameObject::convertToObjectCoordinates(Vec2f p) {
  const engine::Vec2 o = data->node->toAnchorSpace(vv(p));
  return {o.x, o.y};
}

void GameObject::setVisible(bool visible) {
  data->node->setVisible(visible);
}
bool GameObject::isVisible() {
  return data->node->isVisible();
}

std::string GameObject::getName() {
  return data->node->name();
}
void GameObject::setName(const std::string& name) {
  data->node->setName(name);
}

void GameObject::bindCollisionShape(CollisionShape* shape) {
  if (shape == data->collisionShape) return;  // rebinding must not delete the shape kept
  if (CollisionShape* old = data->collisionShape) {
    // Cleared before the old shape is told and deleted, so getCollisionShape cannot return a dying
    // shape in between.
    data->collisionShape = nullptr;
    old->setOwner(nullptr);
    delete old;
  }
  data->collisionShape = shape;
  if (shape) shape->setOwner(this);
}

CollisionShape* GameObject::getCollisionShape() {
  return data->collisionShape;
}

void GameObject::drawDebugPointer(const Vec2f& p) {
  if (!data->debugDraw) return;
  data->debugDraw->setVisible(true);
  data->debugDraw->drawCircle(vv(p), 10.0f, 30, kDebugColor);
  // A line from the right rim to the centre: for p = (50, 20) it runs from (60, 20) to (50, 20).
  data->debugDraw->drawLine({p.x + 10.0f, p.y}, vv(p), kDebugColor);
}

void GameObject::drawDebugRect(const Rect& rect) {
  if (!data->debugDraw) return;
  data->debugDraw->setVisible(true);
  data->debugDraw->drawRect({rect.getMinX(), rect.getMinY()},
                            {rect.getMaxX(), rect.origin.y + rect.size.height}, kDebugColor);
}

}  // namespace vexlo
