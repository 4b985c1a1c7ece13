/*
 * Pins down how the object tree behaves when it is updated, changed and torn down. The fixture
 * builds a parent with children P, Q and R whose observers log their names and may then run an
 * action from inside the update, so a test reads the walk order off the log. Removing a child
 * during that walk shifts the later ones down, and a removed child stays alive until the parent's
 * next update. The remaining tests cover the link between an object and its engine node,
 * transforms, a subclass with its own update, and who owns children and collision shapes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/collision/CollisionShapeCircle.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectData.h"

namespace {

using vexlo::GameObject;
using Log = std::vector<std::string>;

// A tree whose objects log their updates and can act from inside them.
class TreeTest : public ::testing::Test {
 protected:
  // The name is captured by value because the observer outlives this call. It is logged before the
  // action is looked up, so an object that removes itself still appears in the log.
  std::shared_ptr<GameObject> make(const std::string& name) {
    auto object = GameObject::create();
    object->setName(name);
    tokens.push_back(object->onUpdate.registerObserver([this, name](float) {
      log.push_back(name);
      if (auto it = actions.find(name); it != actions.end()) it->second();
    }));
    return object;
  }
  // The order of adding fixes the indices the tests count on: P is 0, Q is 1, R is 2.
  void SetUp() override {
    parent = make("parent");
    p = make("P");
    q = make("Q");
    r = make("R");
    parent->addChild(p);
    parent->addChild(q);
    parent->addChild(r);
  }

  // The observers reach log and actions through the fixture, so both are declared before the
  // objects: members die in reverse order, and the objects go first.
  Log log;
  std::map<std::string, std::function<void()>> actions;
  std::vector<std::shared_ptr<void>> tokens;
  std::shared_ptr<GameObject> parent, p, q, r;
};

TEST_F(TreeTest, ParentFirstThenChildrenDepthFirst) {
  auto p1 = make("P1");
  auto p2 = make("P2");
  p->addChild(p1);
  p->addChild(p2);
  parent->update(0.1f);
  EXPECT_EQ(log, (Log{"parent", "P", "P1", "P2", "Q", "R"}));
}

// Q runs at index 1 and takes itself out, so R slides from 2 to 1 while the walk moves on to index
// 2, now past the end. The child count drops at once; just the release waits.
TEST_F(TreeTest, SelfRemovalSkipsTheNextSiblingAndDefersTheRelease) {
  std::weak_ptr<GameObject> weakQ = q;
  actions["Q"] = [&] {
    // A weak pointer, because a shared one stored in the actions map would keep Q alive and the
    // later expiry check would fail.
    if (auto self = weakQ.lock()) self->getParent()->removeChild(self);
  };
  // Drops the fixture's own reference, so that the tree alone decides how long Q lives.
  q.reset();
  parent->update(0.1f);
  EXPECT_EQ(log, (Log{"parent", "P", "Q"}));  // R moved into Q's slot and was skipped
  EXPECT_FALSE(weakQ.expired());              // kept until the parent's next update
  EXPECT_EQ(parent->childCount(), 2);
  log.clear();
  parent->update(0.1f);
  EXPECT_TRUE(weakQ.expired());
  EXPECT_EQ(log, (Log{"parent", "P", "R"}));
}

// P runs at index 0. With Q gone R sits at index 1, exactly where the walk goes next, so nobody is
// skipped. The removed object loses both its game parent and its engine parent.
TEST_F(TreeTest, RemovingALaterSiblingKeepsTheWalkOnTheRest) {
  actions["P"] = [&] { parent->removeChild(q); };
  parent->update(0.1f);
  EXPECT_EQ(log, (Log{"parent", "P", "R"}));
  EXPECT_EQ(parent->getChildIndex(q), -1);
  EXPECT_EQ(q->getParent(), nullptr);
  EXPECT_EQ(q->getNode()->parent(), nullptr);
}

// Q runs at index 1. Taking out P moves Q to 0 and R to 1, and the walk goes on at 2, so R misses
// this update.
TEST_F(TreeTest, RemovingAnEarlierSiblingSkipsOne) {
  actions["Q"] = [&] { parent->removeChild(p); };
  parent->update(0.1f);
  EXPECT_EQ(log, (Log{"parent", "P", "Q"}));
}

// S lands at index 3, behind R. The walk gets there because it goes by the current list and not by
// a count taken at the start.
TEST_F(TreeTest, ChildAddedDuringTheWalkIsUpdatedInTheSameWalk) {
  auto s = make("S");
  actions["P"] = [&] {
    // Keeps the action from adding S a second time should P be updated again.
    if (parent->getChildIndex(s) < 0) parent->addChild(s);
  };
  parent->update(0.1f);
  EXPECT_EQ(log, (Log{"parent", "P", "Q", "R", "S"}));
}

// The deferred release does not depend on a walk being under way: a child removed between updates
// is also held until the parent's next one.
TEST_F(TreeTest, ObjectRemovedOutsideTheWalkLivesUntilTheNextUpdate) {
  std::weak_ptr<GameObject> weakR = r;
  parent->removeChild(r);
  r.reset();
  EXPECT_FALSE(weakR.expired());
  parent->update(0.1f);
  EXPECT_TRUE(weakR.expired());
  EXPECT_EQ(log, (Log{"parent", "P", "Q"}));
}

// An index below 0 or at the count gives null, and an object that is no child gives -1, so callers
// can probe without checking the range first.
TEST_F(TreeTest, IndexAndLookups) {
  EXPECT_EQ(parent->childCount(), 3);
  EXPECT_EQ(parent->getChild(1), q);
  EXPECT_EQ(parent->getChild(-1), nullptr);
  EXPECT_EQ(parent->getChild(3), nullptr);
  EXPECT_EQ(parent->getChildIndex(r), 2);
  EXPECT_EQ(parent->getChildIndex(GameObject::create()), -1);
  EXPECT_EQ(p->getParent(), parent);
  // The engine tree mirrors the object tree.
  EXPECT_EQ(q->getNode()->parent(), parent->getNode());
  parent->removeChild(q);
  EXPECT_EQ(q->getParent(), nullptr);
  EXPECT_EQ(parent->childCount(), 2);
}

TEST_F(TreeTest, EngineNodeLeadsBackToItsObject) {
  EXPECT_EQ(GameObject::fromNode(q->getNode()), q);
  EXPECT_EQ(q->getSelf(), q);
  engine::Node* node = q->getNode();
  // Holds the engine node beyond the life of its object. Without it the node could die with Q and
  // the two checks at the end would read freed memory.
  std::shared_ptr<engine::Node> keepNode = node->shared_from_this();
  parent->removeChild(q);
  q.reset();
  parent->update(0.1f);  // q is destroyed; its node lives on here
  EXPECT_EQ(GameObject::fromNode(node), nullptr);
  EXPECT_EQ(node->userData(), nullptr);
}

// The debug layer hangs under the engine node at local order 1000 and stays hidden until the first
// debug drawing makes it visible.
TEST(GameObject, PlainObjectHasAnAnchoredNamedNodeAndAHiddenDebugLayer) {
  auto object = GameObject::create();
  engine::Node* node = object->getNode();
  EXPECT_EQ(node->name(), "GameObject");
  EXPECT_EQ(node->anchorPoint(), engine::Vec2(0, 0));
  auto debug = object->getData()->debugDraw;
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->parent(), node);
  EXPECT_EQ(debug->localOrder(), 1000);
  EXPECT_FALSE(debug->isVisible());
  object->drawDebugPointer({5, 5});
  EXPECT_TRUE(debug->isVisible());
  object->drawDebugRect(vexlo::Rect(0, 0, 10, 10));
  EXPECT_TRUE(debug->isVisible());
  EXPECT_EQ(object->childCount(), 0);  // the debug layer is no game child
}

// The root's node carries no user data, so getSelf has to find the root by some other way than
// that pointer.
TEST(GameObject, RootHasARootNodeAndNoDebugLayer) {
  auto root = GameObject::createRoot();
  EXPECT_EQ(root->getData()->debugDraw, nullptr);
  EXPECT_EQ(root->getNode()->userData(), nullptr);
  root->drawDebugPointer({0, 0});  // nothing to draw into; nothing happens
  EXPECT_EQ(root->getSelf(), root);
}

TEST(GameObject, TransformsForwardToTheEngineNode) {
  auto parent = GameObject::create();
  auto child = GameObject::create();
  parent->addChild(child, 7);
  EXPECT_EQ(child->getOrder(), 7);
  child->setOrder(-2);
  EXPECT_EQ(child->getNode()->localOrder(), -2);
  parent->setPosition(100, 50);
  child->setPosition({10, 5});
  child->setPositionX(20);
  EXPECT_EQ(child->getPosition(), vexlo::Vec2f(20, 5));
  child->setPositionY(6);
  EXPECT_EQ(child->getPositionY(), 6);
  // Parent (100, 50) plus child (20, 6) plus the point (1, 1) gives (121, 57). This is checked
  // before scale and rotation are set, as either would change the sum.
  EXPECT_EQ(child->convertToWorldCoordinates({1, 1}), vexlo::Vec2f(121, 57));
  EXPECT_EQ(child->convertToObjectCoordinates({121, 57}), vexlo::Vec2f(1, 1));
  child->setScale(2);
  EXPECT_EQ(child->getScaleX(), 2);
  EXPECT_EQ(child->getScaleY(), 2);
  child->setScaleY(3);
  EXPECT_EQ(child->getScaleY(), 3);
  child->setRotation(30);
  EXPECT_EQ(child->getRotation(), 30);
  child->setVisible(false);
  EXPECT_FALSE(child->getNode()->isVisible());
  int tag = 0;
  child->setUserData(&tag);
  EXPECT_EQ(child->getUserData(), &tag);
}

// A kind of object with its own update, which calls the base update.
class CountingObject : public GameObject {
 public:
  // The constructor is private, so std::make_shared cannot call it. adopt needs the finished
  // shared pointer and therefore comes second; fromNode finds the object afterwards.
  static std::shared_ptr<CountingObject> create() {
    std::shared_ptr<CountingObject> object(new CountingObject());
    adopt(object);
    return object;
  }
  void update(float dt) override {
    ++updates;
    // The base update notifies the observers and walks the children. Without this call the
    // grandchild below would never be updated.
    GameObject::update(dt);
  }
  int updates = 0;

 private:
  CountingObject() : GameObject(new vexlo::GameObjectData(std::make_shared<engine::Node>())) {}
};

// The parent must reach the override through the virtual call, and the override must pass the
// update on: two updates count 2 at both levels.
TEST(GameObject, ChildrenUpdateThroughTheirOwnKind) {
  auto parent = GameObject::create();
  auto counting = CountingObject::create();
  auto grandChild = GameObject::create();
  int grandChildUpdates = 0;
  auto t = grandChild->onUpdate.registerObserver([&](float) { ++grandChildUpdates; });
  parent->addChild(counting);
  counting->addChild(grandChild);
  parent->update(0.1f);
  parent->update(0.1f);
  EXPECT_EQ(counting->updates, 2);
  EXPECT_EQ(grandChildUpdates, 2);
  EXPECT_EQ(GameObject::fromNode(counting->getNode()), counting);
}

TEST(GameObject, DestroyingAParentReleasesChildrenNobodyHolds) {
  auto parent = GameObject::create();
  std::weak_ptr<GameObject> weakChild;
  auto kept = GameObject::create();
  {
    // The inner block ends the local reference, which leaves the parent as the one holder of this
    // child.
    auto child = GameObject::create();
    weakChild = child;
    parent->addChild(child);
    parent->addChild(kept);
  }
  parent.reset();
  EXPECT_TRUE(weakChild.expired());
  EXPECT_EQ(kept->getParent(), nullptr);
}

// Tells when it is deleted.
class WatchedCircle : public vexlo::CollisionShapeCircle {
 public:
  // Keeps a reference to the flag, so the flag has to outlive the circle. The test declares its
  // flags before the object for that reason.
  explicit WatchedCircle(bool& deleted) : CollisionShapeCircle({0, 0}, 1), deleted_(deleted) {}
  ~WatchedCircle() override { deleted_ = true; }

 private:
  bool& deleted_;
};

// The object takes over the raw pointer it is given, hence no delete here. Binding the bound shape
// again must not delete it, or the object would be left with a dangling pointer.
TEST(GameObject, BindingASecondShapeDeletesTheFirst) {
  bool firstDeleted = false, secondDeleted = false;
  auto object = GameObject::create();
  auto* first = new WatchedCircle(firstDeleted);
  object->bindCollisionShape(first);
  EXPECT_EQ(first->getOwner(), object.get());
  object->bindCollisionShape(first);  // the same shape again stays bound
  EXPECT_FALSE(firstDeleted);
  auto* second = new WatchedCircle(secondDeleted);
  object->bindCollisionShape(second);
  EXPECT_TRUE(firstDeleted);
  EXPECT_EQ(object->getCollisionShape(), second);
  EXPECT_EQ(second->getOwner(), object.get());
  object.reset();  // the object deletes its shape with it
  EXPECT_TRUE(secondDeleted);
}

}  // namespace
