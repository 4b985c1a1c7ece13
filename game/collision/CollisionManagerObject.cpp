/*
 * Keeps a list of shapes it does not own and turns their overlaps into enter and exit events. A
 * call to checkCollisions first ends recorded contacts whose shapes no longer touch, then looks
 * for new ones; the contact map carries the state from one call to the next. Observers may change
 * the shape list meanwhile, so both phases walk over copies, and a removal counter tells the
 * second when its copy needs checking again.
 */
#include "game/collision/CollisionManagerObject.h"

#include <algorithm>

#include "engine/render/DrawNode.h"
#include "engine/scene/Node.h"
#include "game/collision/CollisionManagerObjectData.h"
#include "game/collision/CollisionShape.h"
#include "game/collision/CollisionShapeCircle.h"
#include "game/collision/CollisionShapeLineSegment.h"
#include "game/collision/CollisionShapeRectangle.h"

namespace vexlo {
namespace {

const engine::Color4F kFill{1.0f, 0.0f, 0.0f, 0.1f};
const engine::Color4F kLine{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

CollisionManagerObject::CollisionManagerObject(CollisionManagerObjectData* privateData) : GameObject(privateData) {}

std::shared_ptr<CollisionManagerObject> CollisionManagerObject::create() {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName("CollisionManagerObject");
  auto* data = new CollisionManagerObjectData(node);
  // Hidden until drawDebug is first called.
  data->debugDraw = engine::DrawNode::create();
  data->debugDraw->setVisible(false);
  node->addChild(data->debugDraw, 1000);
  std::shared_ptr<CollisionManagerObject> manager(new CollisionManagerObject(data));
  adopt(manager);
  return manager;
}

// Shapes usually die with the objects they are bound to, which can outlive
// the manager; they must not reach back into it then.
CollisionManagerObject::~CollisionManagerObject() {
  for (CollisionShape* shape : managerData()->shapes) shape->manager = nullptr;
  managerData()->shapes.clear();
  managerData()->contacts.clear();
}

// The cast holds because the constructor accepts no other kind of data.
CollisionManagerObjectData* CollisionManagerObject::managerData() const {
  return static_cast<CollisionManagerObjectData*>(getData());
}

// Leaving the old manager first also drops the contacts held there. Adding a shape again to the
// same manager therefore never lists it twice, but moves it to the end and forgets its contacts,
// so overlaps that persist are reported as new enters.
void CollisionManagerObject::addCollisionShape(CollisionShape* shape) {
  if (shape == nullptr) return;
  if (shape->manager != nullptr) shape->manager->removeCollisionShape(shape);
  managerData()->shapes.push_back(shape);
  shape->manager = this;
}

// Drops the shape's contacts without firing exit events. The whole map is scanned because the
// shape can be either half of a key.
void CollisionManagerObject::removeCollisionShape(CollisionShape* shape) {
  CollisionManagerObjectData* d = managerData();
  const auto before = d->shapes.size();
  d->shapes.erase(std::remove(d->shapes.begin(), d->shapes.end(), shape), d->shapes.end());
  // A pair record must never outlive one of its shapes.
  for (auto it = d->contacts.begin(); it != d->contacts.end();) {
    if (it->first.first == shape || it->first.second == shape)
      it = d->contacts.erase(it);
    else
      ++it;
  }
  // Counts only real removals, so that checkCollisions does not search its copy again for nothing.
  if (d->shapes.size() != before) ++d->removals;
  // A shape registered with another manager keeps that registration: with its
  // pointer cleared it would stay in that list after its destruction.
  if (shape != nullptr && shape->manager == this) shape->manager = nullptr;
}

// This is the live list: adding or removing a shape while walking it invalidates the iterators.
const std::vector<CollisionShape*>& CollisionManagerObject::getCollisionShapes() const {
  return managerData()->shapes;
}

// Compares addresses without reading the shape, so checkCollisions can ask about one that may have
// been destroyed.
bool CollisionManagerObject::isRegistered(CollisionShape* shape) const {
  const auto& shapes = managerData()->shapes;
  return std::find(shapes.begin(), shapes.end(), shape) != shapes.end();
}

// Goes from the owner's space through world space into this manager's node space. Without an owner
// the local position is returned as it is, so it must already be in that space.
Vec2f CollisionManagerObject::getPositionRelativeToNode(CollisionShape* shape) {
  GameObject* owner = shape->getOwner();
  if (owner == nullptr) return shape->getLocalPosition();
  const Vec2f world = owner->convertToWorldCoordinates(shape->getLocalPosition());
  const engine::Vec2 local = getNode()->toNodeSpace(vv(world));
  return {local.x, local.y};
}

bool CollisionManagerObject::checkCollision(CollisionShape* shape, std::vector<CollisionInfo>* list) {
  if (shape == nullptr) return false;
  CollisionManagerObject* previous = shape->manager;
  // The shape is lent this manager for the tests without being registered, and gets its own
  // manager back afterwards.
  shape->manager = this;
  bool result = false;
  // Shape tests fire no events, so the list cannot change during the walk.
  for (CollisionShape* other : managerData()->shapes) {
    CollisionInfo info;
    if (shape->checkCollision(other, &info)) {
      result = true;
      if (list != nullptr) list->push_back(info);
    }
  }
  shape->manager = previous;
  return result;
}

void CollisionManagerObject::checkCollisions() {
  CollisionManagerObjectData* d = managerData();

  // Exits. Observers may add or remove shapes (removal drops their pairs),
  // so the walk goes over the pairs as they were and re-finds each one.
  std::vector<std::pair<CollisionShape*, CollisionShape*>> pairs;
  pairs.reserve(d->contacts.size());
  for (const auto& entry : d->contacts) pairs.push_back(entry.first);
  for (const auto& pair : pairs) {
    // An earlier observer may have removed either shape, so the pair must be found again before
    // its pointers are used.
    const auto it = d->contacts.find(pair);
    if (it == d->contacts.end()) continue;
    if (pair.first->checkCollision(pair.second, it->second.get())) continue;
    // Taking the record out of the map first keeps it alive through the event whatever the
    // observer removes, and a nested call cannot report this exit again.
    std::unique_ptr<CollisionInfo> record = std::move(it->second);
    d->contacts.erase(it);
    pair.first->onCollisionExit(record.get());
  }

  // Enters, over the shapes as they were at the start of this phase; a shape
  // that left meanwhile is skipped.
  const std::vector<CollisionShape*> shapes = d->shapes;
  unsigned long removals = d->removals;
  std::vector<bool> gone(shapes.size(), false);
  auto refresh = [&] {
    if (d->removals == removals) return;
    removals = d->removals;
    // A shape found missing stays marked for the rest of the call, even if it is registered again
    // later.
    for (std::size_t k = 0; k < shapes.size(); ++k) gone[k] = gone[k] || !isRegistered(shapes[k]);
  };
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = 0; j < shapes.size(); ++j) {
      refresh();
      // The marks are read before either shape is used, since a missing one may no longer exist.
      if (gone[i]) break;
      if (i == j || gone[j]) continue;
      CollisionShape* a = shapes[i];
      CollisionShape* b = shapes[j];
      // A cheap rejection before the exact test.
      if (!a->getBoundingBox().intersectsRect(b->getBoundingBox())) continue;
      // The key is ordered, so each shape hears of the contact itself: when A and B overlap, (A,
      // B) tells A and (B, A) tells B. While a key stays in the map, its enter is not repeated.
      const auto key = std::make_pair(a, b);
      if (d->contacts.count(key) != 0) continue;
      auto record = std::make_unique<CollisionInfo>();
      if (!a->checkCollision(b, record.get())) continue;
      CollisionInfo* stored = record.get();
      d->contacts.emplace(key, std::move(record));
      a->onCollisionEnter(stored);
    }
  }
}

void CollisionManagerObject::drawDebug() {
  engine::DrawNode* draw = getData()->debugDraw.get();
  if (draw == nullptr) return;
  draw->setVisible(true);
  // Everything is drawn afresh, so shapes that moved or left leave no trace from the previous
  // call.
  draw->clear();
  for (CollisionShape* shape : managerData()->shapes) {
    const Vec2f p = shape->getPosition();
    switch (shape->getKind()) {
      case CollisionShape::Kind::Circle: {
        const float r = static_cast<CollisionShapeCircle*>(shape)->getR();
        draw->drawSolidCircle(vv(p), r, 20, kFill);
        draw->drawCircle(vv(p), r, 20, kLine);
        break;
      }
      case CollisionShape::Kind::LineSegment:
        draw->drawLine(vv(p), vv(p + static_cast<CollisionShapeLineSegment*>(shape)->getV()), kLine);
        break;
      case CollisionShape::Kind::Rectangle: {
        const Rect box = shape->getBoundingBox();
        const engine::Vec2 from{box.getMinX(), box.getMinY()};
        const engine::Vec2 to{box.getMaxX(), box.origin.y + box.size.height};
        draw->drawSolidRect(from, to, kFill);
        draw->drawRect(from, to, kLine);
        break;
      }
      case CollisionShape::Kind::Other:
        break;
    }
  }
}

}  // namespace vexlo
