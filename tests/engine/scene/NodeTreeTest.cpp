/*
 * Checks the node tree itself: drawing and update order, stage notifications, what removal does to
 * running work, lookups, and how opacity and colour pass down. Nodes that log to one shared list
 * make the order of events across the tree comparable. Drawing tests visit a tree directly and
 * need no stage, while updates, actions and timed calls run only for nodes under the stage and
 * advance when a test steps frames.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/actions/Actions.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

class NodeTreeTest : public SceneTest {
 protected:
  // Each node keeps a bare pointer to the fixture's log. The stage is taken down before the
  // fixture's members go, so the exit lines written then still find the log alive.
  std::shared_ptr<LoggingNode> make(const std::string& label) {
    return std::make_shared<LoggingNode>(label, &log);
  }
  Log log;
};

TEST_F(NodeTreeTest, DrawsNegativeChildrenThenItselfThenTheRestStableAmongEquals) {
  auto root = make("root");
  auto a = make("a"), b = make("b"), c = make("c"), d = make("d"), e = make("e"), a1 = make("a1"),
       a2 = make("a2");
  root->addChild(a, 0);
  root->addChild(b, -1);
  root->addChild(c, 0);  // same order as a, added later: after a
  root->addChild(d, 2);
  root->addChild(e, -5);
  a->addChild(a1, 1);
  a->addChild(a2, -1);
  visit(*root);
  // Children below zero come first, lowest order in front (-5, then -1), then the node, then the
  // rest. The rule repeats inside a, which puts a2 before it and a1 after it, all before its
  // sibling c.
  EXPECT_EQ(log, (Log{"draw e", "draw b", "draw root", "draw a2", "draw a", "draw a1", "draw c", "draw d"}));

  // Re-ordering to an equal order puts the node last among its equals.
  log.clear();
  a->setLocalOrder(0);
  c->setVisible(false);  // an invisible node hides its subtree
  visit(*root);
  EXPECT_EQ(log, (Log{"draw e", "draw b", "draw root", "draw a2", "draw a", "draw a1", "draw d"}));
}

TEST_F(NodeTreeTest, UpdatesRunInPriorityThenArrivalOrderAndRemovalDuringTheWalkTakesEffectAtOnce) {
  auto root = make("root");
  stage->addChild(root);
  auto a = make("a"), b = make("b"), c = make("c"), d = make("d");
  for (auto& n : {a, b, c, d}) root->addChild(n);
  // Lower numbers run earlier, so b with -1 goes before a and c, whatever the order of these calls
  // or of the children.
  a->startUpdates(0);
  c->startUpdates(0);  // after a among equals
  b->startUpdates(-1);
  d->startUpdates(5);
  // a removes c (later in the walk) and itself; b adds a fresh node that
  // starts updating, which must wait for the next frame.
  auto late = make("late");
  a->onUpdate = [&] {
    root->removeChild(c.get());
    a->removeFromParent();
  };
  b->onUpdate = [&] {
    // The hook runs in every frame; the check makes sure the late node is added only in the first.
    if (!late->parent()) {
      root->addChild(late);
      late->startUpdates(-10);
    }
  };
  log.clear();
  frames(1);
  // The late node enters at once but does not update, even though its -10 would put it in front.
  // The removed c logs its exit and no update, and d still gets its turn after a has taken itself
  // out of the list being walked.
  EXPECT_EQ(log, (Log{"update b", "enter late", "update a", "exit c", "exit a", "update d"}));

  log.clear();
  frames(1);
  // From the second frame on the late node is an ordinary member, and its -10 puts it first.
  EXPECT_EQ(log, (Log{"update late", "update b", "update d"}));
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(c->parent(), nullptr);
}

TEST_F(NodeTreeTest, StageNotificationsReachTheWholeSubtree) {
  auto parent = make("p");
  auto child = make("c");
  // Joining a parent that is off stage notifies nobody; both nodes enter together when the parent
  // does.
  parent->addChild(child);
  EXPECT_FALSE(child->isOnStage());
  stage->addChild(parent);
  EXPECT_TRUE(parent->isOnStage());
  EXPECT_TRUE(child->isOnStage());
  parent->removeFromParent();
  EXPECT_FALSE(child->isOnStage());
  // Node::onStageEnter marks the node then walks the children; the log line
  // is written after the base call, so children log first.
  EXPECT_EQ(log, (Log{"enter c", "enter p", "exit c", "exit p"}));
}

TEST_F(NodeTreeTest, RemovalWithCleanUpStopsActionsAndScheduledCallsOfTheSubtree) {
  auto parent = make("p");
  auto child = make("c");
  parent->addChild(child);
  stage->addChild(parent);
  int calls = 0;
  child->callAfter(0.1f, [&](float) { ++calls; });
  child->startAction(actions::moveBy(1.0f, {10, 0}));
  child->startUpdates();
  // One frame is 1/60 s, too short for the call at 0.1 s, so all three kinds of work are still
  // pending at the removal.
  frames(1);
  ASSERT_EQ(child->runningActionCount(), 1u);

  parent->removeFromParent();  // cleans up
  EXPECT_EQ(child->runningActionCount(), 0u);
  // The subtree returns to the stage so that the silence below proves the work is gone and not
  // merely paused.
  stage->addChild(parent);
  log.clear();
  frames(20);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.empty());
  // The child keeps the 1/60 of the way that it covered in the single frame before the removal.
  // The 20 later frames would have carried it further.
  EXPECT_NEAR(child->position().x, 10.0f / 60.0f, 1e-4f);
}

TEST_F(NodeTreeTest, RemovalWithoutCleanUpKeepsWorkThatResumesOnStage) {
  auto node = make("n");
  stage->addChild(node);
  node->startAction(actions::moveBy(1.0f, {60, 0}));
  frames(30);
  std::shared_ptr<Node> keep = node;
  // With false the action stays attached to the node but makes no progress off stage: one unit a
  // frame gives 30, and the 30 frames that follow change nothing.
  node->removeFromParent(false);
  frames(30);  // off stage: held
  EXPECT_NEAR(node->position().x, 30.0f, 0.01f);
  stage->addChild(node);
  frames(30);
  EXPECT_NEAR(node->position().x, 60.0f, 0.01f);
  // An action that has finished leaves the node's list by itself.
  EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(NodeTreeTest, AddingAChildMovesItFromItsOldParent) {
  auto first = make("1"), second = make("2"), child = make("c");
  first->addChild(child);
  // The child still has its first parent here; adding it elsewhere detaches it first, so it is
  // never in two child lists.
  second->addChild(child, 3);
  EXPECT_TRUE(first->children().empty());
  ASSERT_EQ(second->children().size(), 1u);
  EXPECT_EQ(child->parent(), second.get());
  EXPECT_EQ(child->localOrder(), 3);
}

TEST_F(NodeTreeTest, LooksUpChildrenByNameAndTagAndKeepsUserData) {
  auto root = make("root");
  auto child = make("c");
  int payload = 7;
  child->setTag(42);
  child->setUserData(&payload);
  root->addChild(child, 0, "Hero");
  EXPECT_EQ(root->childByName("Hero"), child.get());
  EXPECT_EQ(root->childByTag(42), child.get());
  EXPECT_EQ(root->childByName("nobody"), nullptr);
  EXPECT_EQ(root->childByTag(1), nullptr);
  // User data is an untyped pointer, so the reader must cast it to the type that was stored.
  EXPECT_EQ(*static_cast<int*>(child->userData()), 7);
}

TEST_F(NodeTreeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
  auto root = make("root");
  auto mid = make("mid");
  auto leaf = make("leaf");
  root->addChild(mid);
  mid->addChild(leaf);
  root->setOpacity(128);
  root->setColor({255, 0, 128});
  leaf->setOpacity(255);
  EXPECT_FLOAT_EQ(leaf->displayedOpacity(), 1.0f);
  EXPECT_EQ(leaf->displayedColor(), (Color3B{255, 255, 255}));

  // The switch belongs to the node that passes its value down, not to the one that receives it.
  mid->setCascadeOpacity(true);
  mid->setCascadeColor(true);
  mid->setOpacity(51);  // 0.2
  mid->setColor({128, 255, 255});
  EXPECT_NEAR(leaf->displayedOpacity(), 0.2f, 1e-6f);  // root does not cascade
  EXPECT_EQ(leaf->displayedColor(), (Color3B{128, 255, 255}));
  root->setCascadeOpacity(true);
  root->setCascadeColor(true);
  // The factors multiply along the chain: 128/255 from the root times 0.2 from the middle node
  // gives about 0.1.
  EXPECT_NEAR(leaf->displayedOpacity(), 0.2f * 128 / 255.0f, 1e-6f);
  // Colours multiply per channel over 255: red 255 × 128 / 255 = 128, green 0, blue 128 × 255 /
  // 255 = 128.
  EXPECT_EQ(leaf->displayedColor(), (Color3B{128, 0, 128}));
}

// The opacity draw() receives is the displayed one.
class OpacityProbe : public Node {
 public:
  void draw(Renderer&, const Affine&, float opacity) override { seen = opacity; }
  // Starts at a value that no opacity can have, so a missing draw call is noticed.
  float seen = -1.0f;
};

TEST_F(NodeTreeTest, VisitHandsDrawTheCascadedOpacity) {
  auto root = std::make_shared<Node>();
  auto probe = std::make_shared<OpacityProbe>();
  root->addChild(probe);
  root->setOpacity(102);  // 0.4
  probe->setOpacity(127);
  visit(*root);
  // The root's 0.4 is not passed on yet, so the probe sees only its own value.
  EXPECT_NEAR(probe->seen, 127 / 255.0f, 1e-6f);
  root->setCascadeOpacity(true);
  visit(*root);
  EXPECT_NEAR(probe->seen, 0.4f * 127 / 255.0f, 1e-6f);
}

TEST_F(NodeTreeTest, ANodeDestroyedWhileScheduledIsForgotten) {
  int calls = 0;
  {
    auto node = make("n");
    stage->addChild(node);
    // An interval of zero means once in every frame.
    node->callEvery(
        0.0f, [&](float) { ++calls; }, "tick");
    node->startUpdates();
    node->startAction(actions::forever(actions::rotateBy(1.0f, 90)));
    frames(1);
    // Removing without clean-up leaves the update, the call and the action registered. They have
    // to vanish with the node itself, or the frames below would reach into freed memory.
    node->removeFromParent(false);  // last owner gone: destroyed here
  }
  frames(3);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::testing
