// The manager: its space, queries with temporary shapes, pair tracking with
// enters and exits, and the debug drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/DrawNode.h"
#include "game/collision/CollisionManagerObject.h"
#include "game/collision/CollisionShapeCircle.h"
#include "game/collision/CollisionShapeLineSegment.h"
#include "game/collision/CollisionShapeRectangle.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectData.h"

namespace {

using vexlo::CollisionInfo;
using vexlo::CollisionManagerObject;
using vexlo::CollisionShape;
using vexlo::CollisionShapeCircle;
using vexlo::CollisionShapeLineSegment;
using vexlo::CollisionShapeRectangle;
using vexlo::GameObject;
using vexlo::Vec2f;

// An actor as the level has it: a game object with a bound, registered
// rectangle tagged with its kind.
struct Actor {
  std::shared_ptr<GameObject> object = GameObject::create();
  CollisionShapeRectangle* shape = nullptr;

  Actor(CollisionManagerObject& manager, const char* tag, Vec2f at, Vec2f local = Vec2f(-5, -5)) {
    shape = new CollisionShapeRectangle(local, Vec2f(10, 10));
    shape->tag = tag;
    shape->userData = this;
    manager.addCollisionShape(shape);
    object->bindCollisionShape(shape);
    object->setPosition(at);
  }
};

TEST(CollisionManager, ASlashThroughTwoZombiesYieldsTwoRecordsInRegistrationOrder) {
  auto manager = CollisionManagerObject::create();
  Actor zombieA(*manager, "zombie", Vec2f(50, 20));
  Actor player(*manager, "player", Vec2f(20, 80));
  Actor zombieB(*manager, "zombie", Vec2f(100, 22));
  Actor farZombie(*manager, "zombie", Vec2f(100, 200));

  CollisionShapeLineSegment slash(Vec2f(0, 20), Vec2f(150, 0));  // temporary, never registered
  std::vector<CollisionInfo> hits;
  EXPECT_TRUE(manager->checkCollision(&slash, &hits));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].shape, &slash);
  EXPECT_EQ(hits[0].otherShape, zombieA.shape);
  EXPECT_EQ(hits[1].otherShape, zombieB.shape);
  for (const CollisionInfo& hit : hits) EXPECT_EQ(hit.otherShape->tag, "zombie");
  EXPECT_EQ(static_cast<Actor*>(hits[1].otherShape->userData), &zombieB);
  EXPECT_EQ(slash.getManager(), nullptr);  // restored after the query

  CollisionShapeCircle miss(Vec2f(200, 300), 3);
  std::vector<CollisionInfo> none;
  EXPECT_FALSE(manager->checkCollision(&miss, &none));
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(manager->checkCollision(nullptr));
}

TEST(CollisionManager, ARegisteredQueryShapeMeetsItself) {
  auto manager = CollisionManagerObject::create();
  Actor a(*manager, "player", Vec2f(0, 0));
  Actor b(*manager, "zombie", Vec2f(500, 0));
  std::vector<CollisionInfo> hits;
  EXPECT_TRUE(manager->checkCollision(a.shape, &hits));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].otherShape, a.shape);
  EXPECT_EQ(a.shape->getManager(), manager.get());
}

TEST(CollisionManager, PositionsFollowTheBoundObjectIntoTheManagersSpace) {
  auto manager = CollisionManagerObject::create();
  auto world = GameObject::create();
  world->addChild(manager);
  manager->setPosition(Vec2f(100, 50));  // the level's collision space is offset
  Actor zombie(*manager, "zombie", Vec2f(130, 70));
  world->addChild(zombie.object);
  // Object (130, 70), shape corner (-5, -5) in it: world (125, 65), manager (25, 15).
  EXPECT_EQ(zombie.shape->getPosition(), Vec2f(25, 15));
  EXPECT_EQ(manager->getPositionRelativeToNode(zombie.shape), Vec2f(25, 15));
  EXPECT_EQ(zombie.shape->getLocalPosition(), Vec2f(-5, -5));

  zombie.object->setPosition(Vec2f(160, 70));  // moving the object moves the shape
  EXPECT_EQ(zombie.shape->getPosition(), Vec2f(55, 15));
  zombie.object->setScale(2.0f);
  EXPECT_EQ(zombie.shape->getPosition(), Vec2f(50, 10));

  // A temporary shape is placed in manager coordinates.
  CollisionShapeCircle probe(Vec2f(60, 20), 1);
  EXPECT_TRUE(manager->checkCollision(&probe));
  CollisionShapeCircle worldProbe(Vec2f(160, 70), 1);  // the object's world position: not manager space
  EXPECT_FALSE(manager->checkCollision(&worldProbe));
  EXPECT_TRUE(zombie.shape->getBoundingBox().equals(vexlo::Rect(50, 10, 10, 10)));

  // An unbound registered shape keeps its local position as a manager-space one.
  CollisionShapeCircle loose(Vec2f(7, 8), 1);
  manager->addCollisionShape(&loose);
  EXPECT_EQ(loose.getPosition(), Vec2f(7, 8));
}

TEST(CollisionManager, AShapeIsInOneManagerOnce) {
  auto first = CollisionManagerObject::create();
  auto second = CollisionManagerObject::create();
  CollisionShapeCircle a(Vec2f(), 1);
  CollisionShapeCircle b(Vec2f(), 1);
  first->addCollisionShape(&a);
  first->addCollisionShape(&b);
  first->addCollisionShape(&a);  // again: moves to the end, still once
  EXPECT_EQ(first->getCollisionShapes(), (std::vector<CollisionShape*>{&b, &a}));
  second->addCollisionShape(&a);
  EXPECT_EQ(first->getCollisionShapes(), std::vector<CollisionShape*>{&b});
  EXPECT_EQ(second->getCollisionShapes(), std::vector<CollisionShape*>{&a});
  EXPECT_EQ(a.getManager(), second.get());
  first->removeCollisionShape(&a);  // not registered there: nothing changes for a
  EXPECT_EQ(a.getManager(), second.get());
  second->removeCollisionShape(&a);
  EXPECT_EQ(a.getManager(), nullptr);
  EXPECT_TRUE(second->getCollisionShapes().empty());
}

TEST(CollisionManager, DestroyedShapesLeaveAndManagersMayGoFirst) {
  auto manager = CollisionManagerObject::create();
  auto* shape = new CollisionShapeCircle(Vec2f(), 1);
  manager->addCollisionShape(shape);
  delete shape;
  EXPECT_TRUE(manager->getCollisionShapes().empty());

  auto object = GameObject::create();
  auto* bound = new CollisionShapeRectangle(Vec2f(), Vec2f(1, 1));
  manager->addCollisionShape(bound);
  object->bindCollisionShape(bound);
  manager.reset();
  EXPECT_EQ(bound->getManager(), nullptr);
  object.reset();  // deletes the shape, which must not reach the gone manager
}

// Records the events of a shape as "enter a->b" / "exit a->b" by tag.
struct Recorder {
  std::vector<std::string> events;
  std::vector<std::shared_ptr<void>> tokens;
  void watch(CollisionShape& shape) {
    tokens.push_back(shape.onCollisionEnter.registerObserver([this, &shape](CollisionInfo* info) {
      EXPECT_EQ(info->shape, &shape);
      events.push_back("enter " + info->shape->tag + "->" + info->otherShape->tag);
    }));
    tokens.push_back(shape.onCollisionExit.registerObserver([this, &shape](CollisionInfo* info) {
      EXPECT_EQ(info->shape, &shape);
      events.push_back("exit " + info->shape->tag + "->" + info->otherShape->tag);
    }));
  }
};

TEST(CollisionManager, OverlappingShapesEnterOnceAndExitOnceAsOrderedPairs) {
  auto manager = CollisionManagerObject::create();
  CollisionShapeCircle a(Vec2f(0, 0), 5);
  CollisionShapeCircle b(Vec2f(8, 0), 5);
  CollisionShapeCircle c(Vec2f(100, 0), 5);
  a.tag = "A";
  b.tag = "B";
  c.tag = "C";
  for (auto* s : {&a, &b, &c}) manager->addCollisionShape(s);
  Recorder recorder;
  for (auto* s : {&a, &b, &c}) recorder.watch(*s);

  manager->checkCollisions();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"enter A->B", "enter B->A"}));
  recorder.events.clear();
  for (int i = 0; i < 3; ++i) manager->checkCollisions();
  EXPECT_TRUE(recorder.events.empty());  // still touching: nothing

  b.setPosition(Vec2f(50, 0));
  manager->checkCollisions();
  std::multiset<std::string> exits(recorder.events.begin(), recorder.events.end());
  EXPECT_EQ(exits, (std::multiset<std::string>{"exit A->B", "exit B->A"}));
  recorder.events.clear();
  manager->checkCollisions();
  EXPECT_TRUE(recorder.events.empty());

  b.setPosition(Vec2f(95, 0));  // now B meets C
  manager->checkCollisions();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"enter B->C", "enter C->B"}));
}

TEST(CollisionManager, EntersNeedMeetingBoundingBoxesButExitsDoNot) {
  auto manager = CollisionManagerObject::create();
  // Ending 0.005 short of the edge, the segment touches the rectangle (the
  // 0.01 tolerance) while their bounding boxes do not meet.
  CollisionShapeLineSegment s(Vec2f(-5, 5), Vec2f(4.995f, 0));
  CollisionShapeRectangle r(Vec2f(0, 0), Vec2f(10, 10));
  s.tag = "S";
  r.tag = "R";
  manager->addCollisionShape(&s);
  manager->addCollisionShape(&r);
  Recorder recorder;
  recorder.watch(s);
  recorder.watch(r);
  ASSERT_TRUE(s.checkCollision(&r, nullptr));
  manager->checkCollisions();
  EXPECT_TRUE(recorder.events.empty());

  s.setPosition(Vec2f(-4, 5));  // now reaching into the rectangle
  manager->checkCollisions();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"enter S->R", "enter R->S"}));
  recorder.events.clear();
  s.setPosition(Vec2f(-5, 5));  // back to touching through the tolerance only: no exit
  manager->checkCollisions();
  EXPECT_TRUE(recorder.events.empty());
  s.setPosition(Vec2f(-6, 5));
  manager->checkCollisions();
  EXPECT_EQ(recorder.events.size(), 2u);
}

TEST(CollisionManager, ObserversMayRemoveShapesDuringThePass) {
  auto manager = CollisionManagerObject::create();
  auto* a = new CollisionShapeCircle(Vec2f(0, 0), 5);
  auto* b = new CollisionShapeCircle(Vec2f(1, 0), 5);
  auto* c = new CollisionShapeCircle(Vec2f(2, 0), 5);
  for (auto* s : {a, b, c}) manager->addCollisionShape(s);
  int enters = 0;
  // A's first enter deletes B: the pass must go on without touching B.
  auto token = a->onCollisionEnter.registerObserver([&](CollisionInfo*) {
    ++enters;
    delete b;
    b = nullptr;
  });
  manager->checkCollisions();
  EXPECT_EQ(enters, 2);  // A->B, then A->C
  EXPECT_EQ(manager->getCollisionShapes(), (std::vector<CollisionShape*>{a, c}));
  // Pairs of a destroyed shape are forgotten: deleting C while it touches A
  // must not leave a record for the next pass.
  delete c;
  manager->checkCollisions();
  token.reset();
  delete a;
  EXPECT_TRUE(manager->getCollisionShapes().empty());
}

TEST(CollisionManager, DrawDebugRedrawsEveryShapeAtItsManagerPosition) {
  auto manager = CollisionManagerObject::create();
  CollisionShapeCircle circle(Vec2f(10, 10), 4);
  CollisionShapeRectangle rect(Vec2f(20, 30), Vec2f(6, 8));
  CollisionShapeLineSegment line(Vec2f(0, 0), Vec2f(5, 5));
  for (CollisionShape* s : std::initializer_list<CollisionShape*>{&circle, &rect, &line})
    manager->addCollisionShape(s);
  engine::DrawNode* draw = manager->getData()->debugDraw.get();
  ASSERT_NE(draw, nullptr);
  EXPECT_FALSE(draw->isVisible());
  manager->drawDebug();
  manager->drawDebug();  // cleared first: no accumulation
  EXPECT_TRUE(draw->isVisible());
  const auto& filled = draw->convexShapes();
  ASSERT_EQ(filled.size(), 2u);  // the circle's and the rectangle's fills
  ASSERT_EQ(filled[0].size(), 20u);
  for (const auto& p : filled[0]) EXPECT_NEAR(std::hypot(p.x - 10.0f, p.y - 10.0f), 4.0f, 1e-3);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& p : filled[1]) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_FLOAT_EQ(minX, 20);
  EXPECT_FLOAT_EQ(maxX, 26);
  EXPECT_FLOAT_EQ(minY, 30);
  EXPECT_FLOAT_EQ(maxY, 38);
}

TEST(CollisionManager, ItsNodeIsNamedAfterIt) {
  auto manager = CollisionManagerObject::create();
  EXPECT_EQ(manager->getName(), "CollisionManagerObject");
  EXPECT_EQ(GameObject::fromNode(manager->getNode()), manager);
}

}  // namespace
