/*
 * Steps actions through whole frames of 1/60 s and checks what they have done to a node after an
 * exact number of them. A table covers the tweens at half time and at the end, while separate
 * tests cover sequencing, repetition, changing rates, frame animations, stopping and node
 * lifetime. Actions advance only while their node is on stage, so a node is added to the stage
 * before its frames are counted. Expected values follow from frame counts: 30 frames are 0.5 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestSupport.h"
#include "engine/scene/actions/Actions.h"

namespace engine::testing {
namespace {

using namespace engine::actions;

class ActionTest : public SceneTest {
 protected:
  // The stage keeps its own reference, so a test may drop the returned pointer and the node lives
  // on until it is removed.
  std::shared_ptr<Node> onStage() {
    auto node = std::make_shared<Node>();
    stage->addChild(node);
    return node;
  }
};

// One row of the tween table. It holds factories rather than finished objects, so each run gets a
// fresh action on a fresh node. The lists must be as long as what the reader returns, because the
// checks index them by the reader's size.
struct TweenCase {
  const char* name;
  std::function<void(Node&)> setUp;
  std::function<ActionPtr()> make;  // every one lasts 1 s
  std::function<std::vector<float>(const Node&)> read;
  std::vector<float> half;  // after 30 frames of 1/60 s
  std::vector<float> end;   // after 60
};

std::vector<float> pos(const Node& n) {
  return {n.position().x, n.position().y};
}

const TweenCase kTweens[] = {
    {"move to",
     [](Node& n) { n.setPosition(10, 0); },
     [] {
       // An absolute target: half way from 10 to 70 is 10 + 60 * 0.5 = 40.
       return moveTo(1, {70, 20});
     },
     pos,
     {40, 10},
     {70, 20}},
    {"move by",
     [](Node& n) { n.setPosition(10, 0); },
     [] {
       // An offset from the start: x ends at 10 + 60 = 70, and y passes -15 on its way to -30.
       return moveBy(1, {60, -30});
     },
     pos,
     {40, -15},
     {70, -30}},
    {"scale to",
     [](Node&) {},
     [] { return scaleTo(1, 3, 0); },
     [](const Node& n) {
       return std::vector<float>{n.scaleX(), n.scaleY()};
     },
     {2, 0.5f},
     {3, 0}},
    {"rotate to",
     [](Node& n) { n.setRotation(30); },
     [] { return rotateTo(1, 90); },
     [](const Node& n) { return std::vector<float>{n.rotation()}; },
     {60},
     {90}},
    {"rotate by",
     [](Node& n) { n.setRotation(350); },
     [] { return rotateBy(1, -90); },
     [](const Node& n) {
       // Both skew angles must turn together. The angle is not wrapped into a fixed range: 350 -
       // 45 = 305 half way, then 260.
       return std::vector<float>{n.rotationSkewX(), n.rotationSkewY()};
     },
     {305, 305},
     {260, 260}},
    {"fade to",
     [](Node&) {},
     [] { return fadeTo(1, 55); },
     [](const Node& n) { return std::vector<float>{float(n.opacity())}; },
     {155},
     {55}},
    {"fade in",
     [](Node& n) { n.setOpacity(0); },
     [] { return fadeIn(1); },
     [](const Node& n) { return std::vector<float>{float(n.opacity())}; },
     {128},
     {255}},
    {"fade out",
     [](Node&) {},
     [] { return fadeOut(1); },
     [](const Node& n) { return std::vector<float>{float(n.opacity())}; },
     {128},
     {0}},
    {"tint to",
     [](Node&) {},
     [] {
       // Each channel moves on its own from white: red is at 127.5 half way, green at 177.5, and
       // blue has nowhere to go.
       return tintTo(1, {0, 100, 255});
     },
     [](const Node& n) {
       return std::vector<float>{float(n.color().r), float(n.color().g), float(n.color().b)};
     },
     {128, 178, 255},
     {0, 100, 255}},
    {"ease in",
     [](Node&) {},
     [] {
       // Progress is raised to the rate: 0.5 squared is 0.25, so x is 25.
       return easeIn(2, moveTo(1, {100, 0}));
     },
     pos,
     {25, 0},
     {100, 0}},
    {"ease out",
     [](Node&) {},
     [] {
       // The root is taken instead: the square root of 0.5 is 0.7071, so the move is ahead of
       // linear time.
       return easeOut(2, moveTo(1, {100, 0}));
     },
     pos,
     {70.7107f, 0},
     {100, 0}},
    {"ease in-out",
     [](Node&) {},
     [] {
       // The two halves mirror each other, so the middle stays at 0.5 whatever the rate.
       return easeInOut(4, moveTo(1, {100, 0}));
     },
     pos,
     {50, 0},
     {100, 0}},
    {"spawn",
     [](Node&) {},
     [] {
       // Parts run side by side and the longest sets the duration. The fade is over at 0.5 s and
       // must hold its 0 while the move goes on.
       return spawn(moveBy(1, {60, 0}), fadeTo(0.5f, 0));
     },
     [](const Node& n) {
       return std::vector<float>{n.position().x, float(n.opacity())};
     },
     {30, 0},
     {60, 0}},
    {"sequence",
     [](Node&) {},
     [] {
       // The steps add up to 1 s. At 0.5 s the first move is complete and the delay begins, so y
       // has not started.
       return sequence(moveBy(0.5f, {10, 0}), delay(0.25f), moveBy(0.25f, {0, 10}));
     },
     pos,
     {10, 0},
     {10, 10}},
    {"repeat",
     [](Node&) {},
     [] {
       // Four laps of 0.25 s; each offset starts from where the previous lap ended, giving 2 after
       // two laps.
       return repeat(moveBy(0.25f, {1, 0}), 4);
     },
     pos,
     {2, 0},
     {4, 0}},
    {"speed",
     [](Node&) {},
     [] {
       // A 2 s move at double rate takes 1 s of real time.
       return speed(moveBy(2, {60, 0}), 2.0f);
     },
     pos,
     {30, 0},
     {60, 0}},
    {"delay", [](Node& n) { n.setPosition(3, 4); }, [] { return delay(1); }, pos, {3, 4}, {3, 4}},
};

TEST_F(ActionTest, TweensReachTheirMiddleAndEndOnTimeAndAreDoneOnTheLastFrame) {
  for (const TweenCase& tc : kTweens) {
    SCOPED_TRACE(tc.name);
    auto node = onStage();
    tc.setUp(*node);
    node->startAction(tc.make());
    frames(30);
    const auto half = tc.read(*node);
    // Opacity and colour round; half way may land on either side of .5.
    for (std::size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], tc.half[i], 1.0f);
    // Frame 59 must leave the action running and frame 60 must end it. Rounding errors in the
    // summed frame times may shift neither.
    frames(29);
    EXPECT_EQ(node->runningActionCount(), 1u) << "still running one frame before the end";
    frames(1);
    EXPECT_EQ(node->runningActionCount(), 0u) << "done after exactly 1 s";
    const auto end = tc.read(*node);
    // The end gets no rounding allowance, unlike the middle: a tween must land on its target.
    for (std::size_t i = 0; i < end.size(); ++i) EXPECT_FLOAT_EQ(end[i], tc.end[i]);
    node->removeFromParent();
  }
}

// With progress t, In gives t^rate and Out gives t^(1/rate), so 0.0625 at rate 4 becomes 0.5.
// InOut applies the In curve to the first half and its mirror image to the second: at rate 2, t =
// 0.75 gives 1 - 0.5 * (2 * 0.25)^2 = 0.875.
TEST(EaseTest, ShapesProgressWithTheirRate) {
  using K = Ease::Kind;
  struct Row {
    K kind;
    float rate, t, expected;
  } rows[] = {
      {K::In, 2, 0.5f, 0.25f},    {K::In, 3, 0.5f, 0.125f},     {K::Out, 2, 0.25f, 0.5f},
      {K::Out, 4, 0.0625f, 0.5f}, {K::InOut, 2, 0.25f, 0.125f}, {K::InOut, 2, 0.75f, 0.875f},
      {K::InOut, 4, 0.5f, 0.5f},  {K::In, 4, 1.0f, 1.0f},       {K::Out, 4, 0.0f, 0.0f},
  };
  for (const Row& r : rows) EXPECT_NEAR(Ease::shape(r.kind, r.rate, r.t), r.expected, 1e-5f);
}

TEST_F(ActionTest, SequenceRunsItsStepsInOrderAndCallsItsFunctionOnce) {
  auto node = onStage();
  int frame = 0;
  std::vector<int> calls;
  node->startAction(sequence(moveBy(0.5f, {10, 0}), call([&] { calls.push_back(frame); }), delay(0.25f),
                             moveBy(0.25f, {0, 10})));
  // The callback captures the loop counter by reference and so records the frame it ran in. It
  // must fire in frame 30, the one that finishes the first move. Frame 45 is 0.75 s, where the
  // delay has just ended.
  for (frame = 1; frame <= 45; ++frame) frames(1);
  EXPECT_EQ(calls, std::vector<int>{30});
  EXPECT_FLOAT_EQ(node->position().x, 10);
  EXPECT_FLOAT_EQ(node->position().y, 0);
  frames(15);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FLOAT_EQ(node->position().y, 10);
}

TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
  auto node = onStage();
  int count = 0;
  node->startAction(repeat(sequence(delay(0.25f), call([&] { ++count; })), 3));
  // Laps end at frames 15, 30 and 45, so 44 frames complete two and the next one completes the
  // third.
  frames(44);
  EXPECT_EQ(count, 2);
  frames(1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(node->runningActionCount(), 0u);
  frames(30);
  EXPECT_EQ(count, 3);
}

TEST_F(ActionTest, RepeatForeverKeepsTheRhythmAndNeverEnds) {
  auto node = onStage();
  int laps = 0;
  node->startAction(forever(sequence(rotateBy(0.5f, 90), call([&] { ++laps; }))));
  frames(75);  // 1.25 s
  // 1.25 s is two and a half laps of 90 degrees, hence 225. Time left over at the end of a lap has
  // to carry into the next, or the angle would lag.
  EXPECT_NEAR(node->rotation(), 225, 1e-3f);
  EXPECT_EQ(laps, 2);
  frames(600);
  // 675 frames are 11.25 s, or 22.5 laps of 0.5 s. Losing even part of a frame per lap would show
  // up here.
  EXPECT_EQ(laps, 22);
  EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(ActionTest, SpeedRateCanChangeWhileRunning) {
  auto node = onStage();
  auto fast = speed(moveBy(1, {60, 0}), 2.0f);
  node->startAction(fast);
  frames(15);  // 0.5 s of action time
  EXPECT_NEAR(node->position().x, 30, 1e-3f);
  fast->setRate(0.5f);
  frames(30);  // 0.25 s more
  EXPECT_NEAR(node->position().x, 45, 1e-3f);
  // A quarter second of action time is left, which takes 0.5 s at half rate: 30 frames, split to
  // pin the last one.
  frames(29);
  EXPECT_EQ(node->runningActionCount(), 1u);
  frames(1);
  EXPECT_EQ(node->runningActionCount(), 0u);
  EXPECT_FLOAT_EQ(node->position().x, 60);
}

TEST_F(ActionTest, FrameAnimationShowsEachFrameForItsDelayAndItsEndIsDetectable) {
  auto node = onStage();
  std::vector<std::pair<int, std::size_t>> shown;  // (frame number, picture)
  int frame = 0;
  bool ended = false;
  auto animation = std::make_shared<FrameAnimation>(std::vector<float>{0.1f, 0.2f, 0.1f},
                                                    [&](Node& target, std::size_t i) {
                                                      EXPECT_EQ(&target, node.get());
                                                      shown.emplace_back(frame, i);
                                                    });
  EXPECT_FLOAT_EQ(animation->duration(), 0.4f);
  node->startAction(sequence(animation, call([&] { ended = true; })));
  for (frame = 1; frame <= 23; ++frame) frames(1);
  EXPECT_FALSE(ended);
  frames(1);
  EXPECT_TRUE(ended);
  // The callback runs only when the picture changes. Picture 0 appears in the first frame, picture
  // 1 once 0.1 s (6 frames) have passed, and picture 2 after 0.3 s (18 frames). The end comes at
  // 0.4 s, frame 24.
  EXPECT_EQ(shown, (std::vector<std::pair<int, std::size_t>>{{1, 0}, {6, 1}, {18, 2}}));
  EXPECT_EQ(animation->currentFrame(), 2u);
}

TEST_F(ActionTest, ALoopingFrameAnimationUnderASpeedControlWrapsAroundAtTheChosenRate) {
  // How a sprite plays a looping animation: forever, wrapped in a speed control.
  auto node = onStage();
  std::vector<std::size_t> shown;
  auto loop = speed(
      forever(std::make_shared<FrameAnimation>(3, 0.1f, [&](Node&, std::size_t i) { shown.push_back(i); })),
      1.0f);
  node->startAction(loop);
  frames(36);  // 0.6 s: two rounds
  // The last 0 already opens the third round, since 36 frames end exactly on the boundary. That is
  // why the next list starts at 1.
  EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 2, 0, 1, 2, 0}));
  shown.clear();
  loop->setRate(2.0f);
  frames(9);  // 0.3 s of animation time at double rate
  EXPECT_EQ(shown, (std::vector<std::size_t>{1, 2, 0}));
  EXPECT_FALSE(loop->isDone());
}

TEST_F(ActionTest, BlinkHidesAndShowsThenRestoresVisibility) {
  auto node = onStage();
  node->startAction(blink(1.0f, 2));
  std::vector<bool> seen;
  // Two blinks in 1 s take 0.5 s each: hidden for the first 0.25 s, then shown. The samples stay
  // clear of the switching moments.
  for (int at : {10, 10, 20, 10}) {  // t = 1/6, 1/3, 2/3, 5/6
    frames(at);
    seen.push_back(node->isVisible());
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
  frames(10);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->runningActionCount(), 0u);

  auto hidden = onStage();
  hidden->setVisible(false);
  hidden->startAction(blink(1.0f, 3));
  frames(20);
  hidden->stopActions();
  EXPECT_FALSE(hidden->isVisible()) << "stopping restores the visibility it had";
}

TEST_F(ActionTest, ActionsStopWithTheirNodesCleanUpAndCanBeFoundByTag) {
  auto node = onStage();
  auto move = moveBy(1, {60, 0});
  move->setTag(7);
  node->startAction(move);
  node->startAction(forever(rotateBy(1, 360)));
  EXPECT_EQ(node->actionByTag(7), move.get());
  frames(30);
  node->stopActionsByTag(7);
  EXPECT_EQ(node->actionByTag(7), nullptr);
  EXPECT_EQ(node->runningActionCount(), 1u);
  node->removeFromParent();  // clean-up stops the rest
  EXPECT_EQ(node->runningActionCount(), 0u);
  // The move was stopped at half time and leaves the node where it was, neither finished nor
  // reset.
  EXPECT_NEAR(node->position().x, 30, 1e-3f);
}

TEST_F(ActionTest, AnActionMayRemoveAndReleaseItsOwnNode) {
  auto node = onStage();
  std::weak_ptr<Node> watch = node;
  int after = 0;
  // The callback holds a raw pointer. A shared one would form a ring from node to action to
  // callback and back, and the node would never expire.
  node->startAction(sequence(delay(0.1f), call([raw = node.get()] { raw->removeFromParent(); }),
                             moveBy(0.1f, {5, 0}), call([&] { ++after; })));
  node->startAction(sequence(delay(0.5f), call([&] { ++after; })));
  // From here on the stage holds the node, so the callback's removal releases it while its own
  // sequence is still being stepped. Neither the remaining steps nor the second sequence may run
  // afterwards.
  node.reset();
  frames(60);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(after, 0);
}

TEST_F(ActionTest, AnActionMayStopEveryActionOfItsNode) {
  auto node = onStage();
  int second = 0;
  // The stop comes at frame 6 from inside a running action, before the other sequence is due at
  // frame 12. The list of actions is thus emptied while it is being stepped.
  node->startAction(sequence(delay(0.1f), call([&] { node->stopActions(); })));
  node->startAction(sequence(delay(0.2f), call([&] { ++second; })));
  frames(30);
  EXPECT_EQ(node->runningActionCount(), 0u);
  EXPECT_EQ(second, 0);
}

TEST_F(ActionTest, ActionsStartedOffStageWaitForTheStage) {
  auto node = std::make_shared<Node>();
  node->startAction(moveBy(0.5f, {30, 0}));
  // Time spent off stage is not saved up: after joining, the node still needs the full 30 frames.
  frames(60);
  EXPECT_FLOAT_EQ(node->position().x, 0);
  stage->addChild(node);
  frames(30);
  EXPECT_FLOAT_EQ(node->position().x, 30);
}

}  // namespace
}  // namespace engine::testing
