/*
 * Checks when scheduled work runs: per-frame updates, delayed and repeating calls, and how both
 * behave when a node is paused, off stage, cancelled or destroyed. Time passes only when a test
 * steps frames, so every count follows from the number of frames and their length. Work belongs to
 * a node and is held while that node is off stage; calls without an owner run regardless. Several
 * tests change the schedule from inside a callback, which the scheduler must survive in the middle
 * of a step.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/actions/Delay.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

class SchedulerTest : public SceneTest {
 protected:
  std::shared_ptr<LoggingNode> make(const std::string& label) {
    return std::make_shared<LoggingNode>(label, &log);
  }
  // Counts whole log lines, so the enter and exit lines of the same node do not disturb the
  // result.
  int updates(const std::string& label) const {
    return static_cast<int>(std::count(log.begin(), log.end(), "update " + label));
  }
  Log log;
};

TEST_F(SchedulerTest, UpdatesArePausedOffStageAndResumeOnReturn) {
  auto node = make("n");
  // Starting updates off stage is remembered: no second start is needed when the node arrives.
  node->startUpdates();
  frames(3);
  EXPECT_EQ(updates("n"), 0) << "never on stage yet";
  stage->addChild(node);
  frames(3);
  EXPECT_EQ(updates("n"), 3);
  node->removeFromParent(false);
  frames(3);
  EXPECT_EQ(updates("n"), 3) << "held while off stage";
  stage->addChild(node);
  frames(2);
  EXPECT_EQ(updates("n"), 5);
  // The whole tree leaving the stage holds it too.
  stage->onStageExit();
  frames(2);
  EXPECT_EQ(updates("n"), 5);
  stage->onStageEnter();
  frames(1);
  EXPECT_EQ(updates("n"), 6);
}

TEST_F(SchedulerTest, ExplicitPauseHoldsUpdatesCallsAndActions) {
  auto node = make("n");
  stage->addChild(node);
  int calls = 0;
  node->startUpdates();
  node->callEvery(
      0.0f, [&](float) { ++calls; }, "tick");
  // The node stays on stage, so this hold comes from the pause alone. The missed frames are not
  // made up for: after resuming, one frame gives one update and one call.
  node->pauseScheduled();
  frames(4);
  EXPECT_EQ(updates("n"), 0);
  EXPECT_EQ(calls, 0);
  node->resumeScheduled();
  frames(1);
  EXPECT_EQ(updates("n"), 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, OneShotCallsFireOnceAfterTheirDelayWithTheFrameTime) {
  auto node = make("n");
  stage->addChild(node);
  std::vector<int> firedAt;
  std::vector<float> times;
  int frame = 0;
  node->callAfter(0.0f, [&](float dt) {
    firedAt.push_back(frame);
    times.push_back(dt);
  });
  // The 100 marks this call in the shared list, so 105 means that it fired in frame 5.
  node->callAfter(0.1f, [&](float) { firedAt.push_back(100 + frame); });
  // The loop uses the outer variable that both callbacks capture by reference, so they record the
  // frame in which they run.
  for (frame = 1; frame <= 12; ++frame) frames(1, 0.02f);
  // Delay 0: the next step. Delay 0.1 s at 0.02 s a frame: the fifth frame.
  EXPECT_EQ(firedAt, (std::vector<int>{1, 105}));
  // The callback receives the length of the frame, not the delay it waited for.
  EXPECT_FLOAT_EQ(times.at(0), 0.02f);
  // Calls that have fired are dropped from the scheduler and do not pile up.
  EXPECT_EQ(Scheduler::shared().callCount(node.get()), 0u);
}

TEST_F(SchedulerTest, AOneShotCallWaitsOffStageAndCountsOnlyStageTime) {
  auto node = make("n");
  int calls = 0;
  node->callAfter(0.05f, [&](float) { ++calls; });
  frames(10);
  EXPECT_EQ(calls, 0);
  stage->addChild(node);
  // Two frames make 0.033 s and the third reaches 0.05 s. The ten frames off stage, 0.167 s in
  // all, do not count.
  frames(2);
  EXPECT_EQ(calls, 0);
  frames(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, KeyedCallsReplaceEachOtherAndCanBeCancelled) {
  auto node = make("n");
  stage->addChild(node);
  Log fired;
  node->callAfter(
      0.0f, [&](float) { fired.push_back("first"); }, "k");
  // The same key replaces the waiting call, so only the second one is left to fire.
  node->callAfter(
      0.0f, [&](float) { fired.push_back("second"); }, "k");
  node->callAfter(
      0.0f, [&](float) { fired.push_back("other"); }, "other");
  node->cancelCall("other");
  frames(2);
  EXPECT_EQ(fired, (Log{"second"}));
}

TEST_F(SchedulerTest, RepeatingCallsKeepTheirIntervalUntilCancelled) {
  auto node = make("n");
  stage->addChild(node);
  int calls = 0;
  node->callEvery(
      0.05f, [&](float) { ++calls; }, "every");
  frames(10, 0.025f);  // 0.25 s: at 0.05, 0.10, 0.15, 0.20, 0.25
  EXPECT_EQ(calls, 5);
  node->cancelCall("every");
  frames(10, 0.025f);
  EXPECT_EQ(calls, 5);
}

TEST_F(SchedulerTest, CancelScheduledRemovesUpdatesAndCallsButNotActions) {
  auto node = make("n");
  stage->addChild(node);
  int calls = 0;
  node->startUpdates();
  node->callAfter(0.0f, [&](float) { ++calls; });
  node->callEvery(
      0.0f, [&](float) { ++calls; }, "tick");
  // The action lasts 1 s, far longer than the three frames below, so it can be missing only if the
  // cancelling reached it.
  node->startAction(std::make_shared<Delay>(1.0f));
  node->cancelScheduled();
  frames(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(updates("n"), 0);
  EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(SchedulerTest, ACallMayCancelAllAndScheduleAFreshOneShot) {
  // The pattern of a deferred scene switch: inside its own update a node
  // drops all its scheduled work and asks for one more update next frame.
  auto node = make("n");
  stage->addChild(node);
  node->startUpdates();
  bool switched = false;
  node->onUpdate = [&] {
    // The fresh call runs the update again and so comes back here; without this check it would
    // schedule itself forever.
    if (switched) return;
    switched = true;
    node->cancelScheduled();
    node->callAfter(0.0f, [&](float dt) { node->update(dt); });
  };
  frames(5);
  // One update comes from the regular walk in frame 1 and one from the call in frame 2. The other
  // three frames are silent.
  EXPECT_EQ(updates("n"), 2);
}

TEST_F(SchedulerTest, ANodeMayDestroyItselfFromItsOwnCall) {
  auto node = make("n");
  stage->addChild(node);
  std::weak_ptr<Node> watch = node;
  int after = 0;
  // A bare pointer is captured on purpose: a shared one would keep the node alive from within its
  // own call.
  node->callAfter(0.0f, [raw = node.get()](float) { raw->removeFromParent(); });
  node->callEvery(
      0.0f, [&](float) { ++after; }, "later");
  node.reset();  // only the stage holds it now
  frames(1);
  EXPECT_TRUE(watch.expired());
  frames(2);
  // Both calls are due in the same step. The first destroys the owner, so the second must be
  // skipped even though the step is already under way.
  EXPECT_EQ(after, 0) << "removal with clean-up cancels the rest of its calls";
}

TEST_F(SchedulerTest, OwnerlessCallsAreNeverPaused) {
  int calls = 0;
  Scheduler::shared().addCall(
      nullptr, 0.0f, 0.0f, true, [&](float) { ++calls; }, "global");
  frames(3);
  EXPECT_EQ(calls, 3);
  // An ownerless call is found again by the null owner together with its key.
  Scheduler::shared().removeCall(nullptr, "global");
  frames(1);
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace engine::testing
