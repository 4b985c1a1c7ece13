/*
 * Feeds touches and keys into the shared dispatcher by hand and checks which listeners hear them,
 * in what order and with what data. The fixture's listen() attaches a listener whose callbacks
 * append to one common vector, so a test can compare the calling order across several nodes as
 * well as the touch each one received. Nodes hang under the stage that the base fixture sets up,
 * and the order in which that tree is drawn decides who is asked first. A touch has to begin and
 * be claimed before its moves and its end are reported to anyone.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/KeyCode.h"

namespace engine::testing {
namespace {

// One callback as it was heard. The touch is held by value, so it still shows the state at the
// time of the call after later events have moved the finger on.
struct Report {
  std::string who;
  std::string what;
  Touch touch;
};

class EventDispatcherTest : public SceneTest {
 protected:
  EventDispatcher& input = EventDispatcher::shared();
  std::vector<Report> reports;

  // A touch listener on `node` that claims when `claims` says so.
  std::shared_ptr<TouchListener> listen(Node* node, const std::string& who, bool claims = true,
                                        bool swallows = false) {
    auto l = std::make_shared<TouchListener>();
    // The return value is the claim: true makes the dispatcher send this touch's later events
    // here. The name is captured by value because the argument may be a temporary that is gone
    // when the event arrives.
    l->onBegan = [this, who, claims](const Touch& t) {
      reports.push_back({who, "began", t});
      return claims;
    };
    l->onMoved = [this, who](const Touch& t) { reports.push_back({who, "moved", t}); };
    l->onEnded = [this, who](const Touch& t) { reports.push_back({who, "ended", t}); };
    l->onCancelled = [this, who](const Touch& t) { reports.push_back({who, "cancelled", t}); };
    l->setSwallows(swallows);
    input.addTouchListener(l, node);
    return l;
  }
  // Flattens the reports to "who what", for example "n began", so that a whole run can be compared
  // in one line.
  std::vector<std::string> sequence() const {
    std::vector<std::string> out;
    for (const Report& r : reports) out.push_back(r.who + " " + r.what);
    return out;
  }
  std::shared_ptr<Node> child(Node& parent, int order = 0) {
    auto n = std::make_shared<Node>();
    parent.addChild(n, order);
    return n;
  }
};

TEST_F(EventDispatcherTest, ATouchBeginsMovesAndEndsWithItsIdAndStartLocation) {
  auto node = child(*stage);
  listen(node.get(), "n");
  input.touchBegan(3, {10, 20});
  input.touchMoved(3, {11, 22});
  input.touchMoved(3, {15, 30});
  input.touchEnded(3, {16, 31});
  ASSERT_EQ(sequence(), (std::vector<std::string>{"n began", "n moved", "n moved", "n ended"}));
  // Row i belongs to report i. A touch that has just begun has its own location as previous; after
  // that, previous is the location of the event before, so the end at (16,31) carries (15,30).
  const Vec2 previous[] = {{10, 20}, {10, 20}, {11, 22}, {15, 30}};
  const Vec2 location[] = {{10, 20}, {11, 22}, {15, 30}, {16, 31}};
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].touch.id, 3);
    EXPECT_EQ(reports[i].touch.start, (Vec2{10, 20}));
    EXPECT_EQ(reports[i].touch.previous, previous[i]);
    EXPECT_EQ(reports[i].touch.location, location[i]);
  }
  EXPECT_EQ(input.activeTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, TwoFingersAreTrackedApart) {
  auto node = child(*stage);
  listen(node.get(), "n");
  input.touchBegan(0, {1, 1});
  input.touchBegan(1, {100, 100});
  input.touchMoved(1, {101, 100});
  input.touchEnded(0, {2, 2});
  input.touchEnded(1, {102, 100});
  ASSERT_EQ(reports.size(), 5u);
  // Reports 0 and 1 are the two begins, 2 is the move of finger 1, and 3 and 4 are the ends.
  EXPECT_EQ(reports[2].touch.id, 1);
  EXPECT_EQ(reports[2].touch.start, (Vec2{100, 100}));
  EXPECT_EQ(reports[3].touch.id, 0);
  EXPECT_EQ(reports[3].touch.start, (Vec2{1, 1}));
  // Previous is finger 1's own last move, although finger 0 ended at (2,2) in between.
  EXPECT_EQ(reports[4].touch.previous, (Vec2{101, 100}));
}

TEST_F(EventDispatcherTest, FrontMostNodesHearFirstByDrawingOrder) {
  // Drawn in this order: back (-1), the stage itself, a's child below it
  // (-1), a, a's child above it (1), b (same order as a, added later), top (5).
  auto back = child(*stage, -1);
  auto a = child(*stage, 0);
  auto aAbove = child(*a, 1);
  auto aBelow = child(*a, -1);
  auto b = child(*stage, 0);
  auto top = child(*stage, 5);
  // The listeners are added in an order that is neither the drawing order nor its reverse, so the
  // expected sequence cannot come from the order of registration. None of them claims, so the
  // touch is offered to all seven.
  for (auto& [node, name] : std::vector<std::pair<Node*, std::string>>{{aBelow.get(), "aBelow"},
                                                                       {back.get(), "back"},
                                                                       {top.get(), "top"},
                                                                       {a.get(), "a"},
                                                                       {stage.get(), "stage"},
                                                                       {b.get(), "b"},
                                                                       {aAbove.get(), "aAbove"}})
    listen(node, name, /*claims=*/false);
  input.touchBegan(0, {5, 5});
  // Exactly the drawing order backwards: what is drawn last lies in front and is asked first.
  EXPECT_EQ(sequence(), (std::vector<std::string>{"top began", "b began", "aAbove began", "a began",
                                                  "aBelow began", "stage began", "back began"}));

  // A new drawing order counts at once.
  reports.clear();
  // Order 10 lifts this node above top, which has 5, so it goes from last to first without
  // registering its listener again.
  back->setLocalOrder(10);
  input.touchBegan(1, {5, 5});
  EXPECT_EQ(sequence().front(), "back began");
}

TEST_F(EventDispatcherTest, ASwallowingClaimKeepsTheTouchFromThoseBehind) {
  auto behind = child(*stage, 0);
  auto front = child(*stage, 1);
  listen(behind.get(), "behind");
  auto frontListener = listen(front.get(), "front", true, /*swallows=*/true);
  // The front node has order 1 and is asked first. Its claim together with swallowing ends the
  // search, so the node behind gets no begin and, having claimed nothing, no end either.
  input.touchBegan(0, {0, 0});
  input.touchEnded(0, {0, 0});
  EXPECT_EQ(sequence(), (std::vector<std::string>{"front began", "front ended"}));

  // Not swallowing: both claim, both follow the touch.
  reports.clear();
  // The flag can change after registration and counts from the next touch that begins. Id 0 is
  // free again because the first touch has ended.
  frontListener->setSwallows(false);
  input.touchBegan(0, {0, 0});
  input.touchMoved(0, {1, 0});
  EXPECT_EQ(sequence(),
            (std::vector<std::string>{"front began", "behind began", "front moved", "behind moved"}));
}

TEST_F(EventDispatcherTest, OnlyClaimedTouchesAreFollowed) {
  auto node = child(*stage);
  listen(node.get(), "n", /*claims=*/false);
  input.touchBegan(0, {0, 0});
  input.touchMoved(0, {1, 1});
  input.touchEnded(0, {1, 1});
  // Returning false from onBegan means that neither the move nor the end is delivered.
  EXPECT_EQ(sequence(), std::vector<std::string>{"n began"});
  EXPECT_EQ(input.activeTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, NodesOffStageAndDisabledListenersHearNothing) {
  auto off = std::make_shared<Node>();
  // The listener is registered while its node has no parent, which is allowed; it stays silent
  // until the node joins the stage.
  listen(off.get(), "off");
  auto node = child(*stage);
  auto l = listen(node.get(), "n");
  l->setEnabled(false);
  input.touchBegan(0, {0, 0});
  EXPECT_TRUE(reports.empty());
  l->setEnabled(true);
  stage->addChild(off);
  input.touchBegan(1, {0, 0});
  // Touch 1 finds both listeners ready, and as neither swallows, each reports one begin.
  EXPECT_EQ(reports.size(), 2u);
}

TEST_F(EventDispatcherTest, FixedPrioritiesGoAroundTheNodeListeners) {
  auto node = child(*stage);
  listen(node.get(), "node", false);
  auto early = std::make_shared<TouchListener>();
  // The comma expression records the touch and then yields false, so the touch is not claimed and
  // travels on to the next listener.
  early->onBegan = [this](const Touch& t) { return reports.push_back({"early", "began", t}), false; };
  auto late = std::make_shared<TouchListener>();
  late->onBegan = [this](const Touch& t) { return reports.push_back({"late", "began", t}), false; };
  // A number in place of a node gives a fixed priority: below zero is asked before the node
  // listeners, above zero after them. The late one is added first so that arrival order cannot
  // explain the result.
  input.addTouchListener(late, 1);
  input.addTouchListener(early, -1);
  input.touchBegan(0, {0, 0});
  EXPECT_EQ(sequence(), (std::vector<std::string>{"early began", "node began", "late began"}));
}

TEST_F(EventDispatcherTest, AListenerRemovedOrANodeDestroyedMidTouchIsNotCalledAgain) {
  auto keeper = child(*stage, 0);
  auto doomed = child(*stage, 1);
  listen(keeper.get(), "keeper");
  auto l = listen(doomed.get(), "doomed");
  // Replaces the handler that listen() installed. The test's own pointer l keeps the listener, and
  // with it this closure, alive while the node is being destroyed.
  l->onMoved = [&](const Touch&) {
    reports.push_back({"doomed", "moved", {}});
    doomed->removeFromParent();
    doomed.reset();  // destroyed inside its own handler
  };
  input.touchBegan(0, {0, 0});
  input.touchMoved(0, {1, 0});
  input.touchMoved(0, {2, 0});
  input.touchEnded(0, {2, 0});
  // The doomed node has order 1 and hears the first move before the keeper. Its disappearance in
  // the middle of that move must not cost the keeper the same event.
  EXPECT_EQ(sequence(), (std::vector<std::string>{"doomed began", "keeper began", "doomed moved",
                                                  "keeper moved", "keeper moved", "keeper ended"}));
}

TEST_F(EventDispatcherTest, CancellingAllTouchesReportsCancelledToClaimers) {
  auto node = child(*stage);
  listen(node.get(), "n");
  input.touchBegan(0, {0, 0});
  input.touchBegan(4, {9, 9});
  input.cancelAllTouches();
  const auto seen = sequence();
  // Only the number is checked, one cancellation for each finger, so the order between the fingers
  // is left open.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "n cancelled"), 2);
  EXPECT_EQ(input.activeTouchCount(), 0u);
  input.touchEnded(0, {0, 0});
  // Two begins and two cancellations make four; the end of a touch already cancelled adds nothing.
  EXPECT_EQ(reports.size(), 4u);
}

TEST_F(EventDispatcherTest, WhileTouchesAreOffNewTouchesGoNowhereButClaimedOnesFinish) {
  auto node = child(*stage);
  listen(node.get(), "n");
  input.touchBegan(0, {0, 0});
  // The switch stops new touches only. Touch 0 was claimed before, so its end still arrives and
  // its listener is not left waiting.
  input.setTouchesEnabled(false);
  input.touchBegan(1, {0, 0});
  input.touchEnded(0, {0, 0});
  EXPECT_EQ(sequence(), (std::vector<std::string>{"n began", "n ended"}));
}

TEST_F(EventDispatcherTest, KeysReachEveryListenerWithEscapeAsCodeSix) {
  EXPECT_EQ(kKeyEscape, 6);
  // Both names share one code, so a handler cannot tell escape from back.
  EXPECT_EQ(kKeyBack, 6);
  std::vector<std::string> heard;
  auto a = child(*stage, 0);
  auto b = child(*stage, 1);
  for (auto& [node, name] : std::vector<std::pair<Node*, std::string>>{{a.get(), "a"}, {b.get(), "b"}}) {
    auto k = std::make_shared<KeyListener>();
    // The name is copied into the closure because the vector it comes from lives only as long as
    // the loop.
    k->onPressed = [&heard, name](int code) { heard.push_back(name + " down " + std::to_string(code)); };
    k->onReleased = [&heard, name](int code) { heard.push_back(name + " up " + std::to_string(code)); };
    input.addKeyListener(k, node);
  }
  input.keyPressed(kKeyEscape);
  input.keyReleased(kKeyEscape);
  // Keys also go from front to back, b with order 1 before a, but there is no claim, so one
  // listener does not keep a key from the next.
  EXPECT_EQ(heard, (std::vector<std::string>{"b down 6", "a down 6", "b up 6", "a up 6"}));
  a->removeFromParent();
  heard.clear();
  input.keyReleased(kKeyEnter);
  EXPECT_EQ(heard, (std::vector<std::string>{"b up 10"}));
}

}  // namespace
}  // namespace engine::testing
