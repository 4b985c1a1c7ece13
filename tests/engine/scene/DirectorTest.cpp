/*
 * Runs the shared director frame by frame and checks scene changes through two records: the log
 * lines of scenes entering, updating and leaving, and the frames handed to a painter. A scene is
 * handed over first and takes effect as frames run, so tests often clear the records between the
 * request and the next frame. Sweeps last 0.5 s, or 30 frames. Further tests cover fitting the
 * design area into a window, and which scene gets input during a sweep.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Viewport.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

// Remembers what it was asked to paint.
class RecordingPainter : public ScenePainter {
 public:
  // The director takes ownership of the painter, so the frames go into a vector that belongs to
  // the test and stays readable. The recorded frames do not keep their scenes alive; compare their
  // scene pointers, but don't follow them.
  explicit RecordingPainter(std::vector<FrameToPaint>* frames) : frames_(frames) {}
  void paintFrame(const FrameToPaint& frame) override { frames_->push_back(frame); }

 private:
  std::vector<FrameToPaint>* frames_;
};

class DirectorTest : public SceneTest {
 protected:
  Director& director = Director::instance();
  Log log;
  std::vector<FrameToPaint> painted;

  // Updates are started here so that each frame a scene takes part in leaves an "update" line in
  // the shared log.
  std::shared_ptr<LoggingNode> scene(const std::string& name) {
    auto s = std::make_shared<LoggingNode>(name, &log);
    s->startUpdates();
    return s;
  }
  // Calls the director directly with a fixed step, so no real time passes and frame counts are
  // exact.
  void run(int n) {
    for (int i = 0; i < n; ++i) director.runFrame(1.0f / 60.0f);
  }
  int count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
};

TEST_F(DirectorTest, TheFirstSceneGoesOnStageAtOnceWithoutTransition) {
  director.setPainter(std::make_unique<RecordingPainter>(&painted));
  auto first = scene("first");
  // A sweep is asked for, but there is no scene to sweep away from, so the duration is ignored.
  // Going on stage paints nothing by itself; the first picture comes with the first frame.
  director.replaceScene(first, Director::kSweepSeconds);
  EXPECT_EQ(director.runningScene(), first.get());
  EXPECT_FALSE(director.inTransition());
  EXPECT_TRUE(painted.empty());
  run(1);
  EXPECT_EQ(log, (Log{"enter first", "update first"}));
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].scene, first.get());
  EXPECT_EQ(painted[0].outgoing, nullptr);
  EXPECT_EQ(painted[0].designSize, (Size{240, 350}));
}

TEST_F(DirectorTest, ASweepTransitionDrawsBothScenesUpdatesOnlyTheNewOneAndLetsTheOldOneGoAtItsEnd) {
  director.setPainter(std::make_unique<RecordingPainter>(&painted));
  auto oldScene = scene("old");
  director.runScene(oldScene);
  run(2);
  std::weak_ptr<Node> oldWatch = oldScene;
  // Without this the test's own reference would keep the old scene alive and the expiry check at
  // the end could not pass.
  oldScene.reset();  // the director holds it now

  auto newScene = scene("new");
  director.replaceScene(newScene, Director::kSweepSeconds);
  log.clear();
  painted.clear();
  run(1);
  // The log was cleared after the request, so "enter new" shows that the new scene enters with the
  // next frame and is updated in that same frame.
  EXPECT_EQ(log, (Log{"enter new", "update new"}));
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0].scene, newScene.get());
  EXPECT_NE(painted[0].outgoing, nullptr);
  // Progress already counts the frame being painted: one frame of 30 gives 1/30, not 0.
  EXPECT_NEAR(painted[0].transition, 1.0f / 30.0f, 1e-4f);
  EXPECT_TRUE(director.inTransition());

  // Frame 29 of 30, the last one with both scenes. The old scene is still on stage, but gets no
  // updates.
  run(28);
  EXPECT_EQ(count("update old"), 0);
  EXPECT_EQ(count("update new"), 29);
  EXPECT_EQ(count("exit old"), 0) << "the old scene stays until the sweep is over";
  EXPECT_NEAR(painted.back().transition, 29.0f / 30.0f, 1e-4f);
  for (std::size_t i = 1; i < painted.size(); ++i)
    EXPECT_GT(painted[i].transition, painted[i - 1].transition);

  run(1);  // 0.5 s
  EXPECT_EQ(count("exit old"), 1);
  EXPECT_FALSE(director.inTransition());
  // The frame that ends the sweep is painted with the new scene alone, so no frame shows a
  // finished transition.
  EXPECT_EQ(painted.back().outgoing, nullptr);
  EXPECT_TRUE(oldWatch.expired());
}

TEST_F(DirectorTest, APlainReplaceSwitchesAtTheNextFrameAndTheAskingFrameFinishesWithTheOldScene) {
  auto a = scene("a");
  auto b = scene("b");
  director.runScene(a);
  run(1);
  // The request comes from inside an update, while the scene is in use. Switching there would pull
  // the scene out from under its own call, so the change waits for the next frame.
  a->onUpdate = [&] { director.replaceScene(b); };
  log.clear();
  run(1);
  EXPECT_EQ(log, (Log{"update a"}));
  a->onUpdate = nullptr;
  run(1);
  // The first entry is left from the previous frame. The switch comes before the updates, so the
  // old scene gets none in the frame that replaces it.
  EXPECT_EQ(log, (Log{"update a", "exit a", "enter b", "update b"}));
  EXPECT_EQ(director.runningScene(), b.get());
}

TEST_F(DirectorTest, AReplaceDuringASweepEndsTheFirstSweepAtOnce) {
  auto a = scene("a"), b = scene("b"), c = scene("c");
  director.runScene(a);
  run(1);
  director.replaceScene(b, 0.5f);
  run(5);
  director.replaceScene(c, 0.5f);
  log.clear();
  run(1);
  // Only one outgoing scene is kept: a leaves at once, and b, still on stage, becomes the outgoing
  // scene of the new sweep. That is why "exit b" is missing here and appears once that sweep has
  // run its 30 frames.
  EXPECT_EQ(log, (Log{"exit a", "enter c", "update c"}));
  EXPECT_TRUE(director.inTransition());
  run(30);
  EXPECT_EQ(count("exit b"), 1);
  EXPECT_FALSE(b->isOnStage());
}

TEST_F(DirectorTest, StoppedAnimationRunsNoUpdatesAndPaintsNoFrames) {
  director.setPainter(std::make_unique<RecordingPainter>(&painted));
  auto s = scene("s");
  director.runScene(s);
  run(3);
  director.stopAnimation();
  run(10);
  EXPECT_EQ(count("update s"), 3);
  EXPECT_EQ(painted.size(), 3u);
  // Frames run while stopped are not counted either, so the count stays at 3 although 13 were
  // asked for.
  EXPECT_EQ(director.frameCount(), 3u);
  director.startAnimation();
  run(1);
  EXPECT_EQ(count("update s"), 4);
  EXPECT_EQ(painted.size(), 4u);
}

TEST_F(DirectorTest, TheSchedulerGetsTheFrameTimeItIsGiven) {
  auto s = std::make_shared<Node>();
  std::vector<float> seen;
  // An interval of 0 means every frame. The time step arrives unchanged, even a long one of 0.1 s.
  s->callEvery(
      0.0f, [&](float dt) { seen.push_back(dt); }, "dt");
  director.runScene(s);
  director.runFrame(0.016f);
  director.runFrame(0.1f);
  EXPECT_EQ(seen, (std::vector<float>{0.016f, 0.1f}));
}

TEST_F(DirectorTest, ScenesCoverTheDesignArea) {
  director.setDesignSize({240, 350});
  EXPECT_EQ(Scene::create()->contentSize(), (Size{240, 350}));
  EXPECT_EQ(director.visibleSize(), (Size{240, 350}));
  EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60.0);
}

// The area is in window pixels measured from the top left, while design coordinates have y
// pointing up.
struct ViewportCase {
  Size window;
  bool integer;
  float scale;
  Rect area;
};

TEST(ViewportTest, ShowAllKeepsTheWholeDesignVisibleAndLetterboxesTheRest) {
  const ViewportCase cases[] = {
      {{240, 350}, true, 1, {0, 0, 240, 350}},       {{720, 1050}, true, 3, {0, 0, 720, 1050}},
      {{1000, 1050}, true, 3, {140, 0, 720, 1050}},   // bars left and right
      {{720, 1400}, true, 3, {0, 175, 720, 1050}},    // bars above and below
      {{600, 1000}, true, 2, {60, 150, 480, 700}},    // 2.5 fits: whole scale 2
      {{600, 1000}, false, 2.5f, {0, 62, 600, 875}},  // smooth: fills the width
      {{120, 350}, true, 0.5f, {0, 87, 120, 175}},    // below 1: fractional
  };
  for (const ViewportCase& c : cases) {
    const Viewport v({240, 350}, c.window, c.integer);
    SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
    EXPECT_FLOAT_EQ(v.scale(), c.scale);
    EXPECT_EQ(v.area(), c.area);
    // The drawn area's corners are the design's corners; y turns upwards.
    const Vec2 topLeft = v.windowToDesign(c.area.origin);
    EXPECT_NEAR(topLeft.x, 0, 1e-3f);
    EXPECT_NEAR(topLeft.y, 350, 1e-3f);
    const Vec2 bottomRight = v.windowToDesign({c.area.maxX(), c.area.maxY()});
    EXPECT_NEAR(bottomRight.x, 240, 1e-3f);
    EXPECT_NEAR(bottomRight.y, 0, 1e-3f);
    const Vec2 there = v.designToWindow({60, 70});
    const Vec2 back = v.windowToDesign(there);
    EXPECT_NEAR(back.x, 60, 1e-3f);
    EXPECT_NEAR(back.y, 70, 1e-3f);
  }
}

TEST_F(DirectorTest, TheDirectorKeepsTheViewportOfTheWindowSize) {
  director.setWindowSize({1000, 1050});
  EXPECT_EQ(director.viewport().area(), (Rect{140, 0, 720, 1050}));
  director.setIntegerScaling(false);
  // The height limits this window to exactly 3, so both modes agree. The setting must also hold
  // for the next window size.
  EXPECT_FLOAT_EQ(director.viewport().scale(), 3.0f);
  director.setWindowSize({480, 1050});
  EXPECT_FLOAT_EQ(director.viewport().scale(), 2.0f);
}

TEST_F(DirectorTest, TouchesStartedDuringASweepAreNotOffered) {
  auto a = scene("a"), b = scene("b");
  int began = 0;
  auto l = std::make_shared<TouchListener>();
  // The comma expression counts the touch and then returns true, which claims it.
  l->onBegan = [&](const Touch&) { return ++began, true; };
  EventDispatcher::shared().addTouchListener(l, b.get());
  director.runScene(a);
  run(1);
  director.replaceScene(b, 0.5f);
  run(1);
  // Scene b has entered by now, so being on stage is not enough to receive a touch: it is dropped
  // while the sweep runs, not kept for later.
  EventDispatcher::shared().touchBegan(0, {1, 1});
  EXPECT_EQ(began, 0);
  run(30);
  EventDispatcher::shared().touchBegan(1, {1, 1});
  EXPECT_EQ(began, 1);
}

TEST_F(DirectorTest, TheSceneASweepLeavesHearsNoKeys) {
  auto a = scene("a"), b = scene("b");
  std::vector<std::string> heard;
  for (auto& [node, name] : std::vector<std::pair<Node*, std::string>>{{a.get(), "a"}, {b.get(), "b"}}) {
    auto k = std::make_shared<KeyListener>();
    // The name is captured by value because the list of pairs is gone after the loop, while the
    // listeners live on.
    k->onReleased = [&heard, name](int) { heard.push_back(name); };
    EventDispatcher::shared().addKeyListener(k, node);
  }
  director.runScene(a);
  run(1);
  EventDispatcher::shared().keyReleased(6);
  director.replaceScene(b, 0.5f);
  run(1);
  // Scene a is still on stage as the outgoing scene, yet only b hears this key. Unlike touches,
  // keys reach the new scene during the sweep.
  EventDispatcher::shared().keyReleased(6);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace engine::testing
