/*
 * Runs an Application on the headless backend and checks how many frames it ran and what input
 * reached the scene. At launch ProbeApp puts a ProbeRoot into a new scene; the root turns touches
 * and keys into log lines, and the app adds its focus changes to the same log, so one list shows
 * the order of them all. The Director and the EventDispatcher are shared by the whole process, so
 * the fixture resets the Director around each test. Input is queued before run(), which returns
 * only when the run is over.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/Application.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {
namespace {

// A root that reports what reaches it, the way a game's root node does.
class ProbeRoot : public Node {
 public:
  explicit ProbeRoot(std::vector<std::string>* log) : log_(log) {
    auto touch = std::make_shared<TouchListener>();
    // The comma expression notes the touch and still returns true, so the root claims it.
    touch->onBegan = [this](const Touch& t) { return note("began", t), true; };
    touch->onMoved = [this](const Touch& t) { note("moved", t); };
    touch->onEnded = [this](const Touch& t) { note("ended", t); };
    EventDispatcher::shared().addTouchListener(touch, this);
    auto keys = std::make_shared<KeyListener>();
    keys->onPressed = [this](int code) { line("key down " + std::to_string(code)); };
    keys->onReleased = [this](int code) { line("key up " + std::to_string(code)); };
    EventDispatcher::shared().addKeyListener(keys, this);
  }
  void update(float dt) override {
    ++updates;
    lastDt = dt;
  }
  int updates = 0;
  float lastDt = 0;
  std::vector<Touch> touches;

 private:
  void line(const std::string& text) { log_->push_back(text); }
  void note(const char* what, const Touch& t) {
    touches.push_back(t);
    // `updates` serves as the clock. An event for frame 3 comes before that frame's update, when
    // frames 0, 1 and 2 have been counted, and so reads "at frame 3".
    line(std::string(what) + " " + std::to_string(t.id) + " at frame " + std::to_string(updates));
  }
  std::vector<std::string>* log_;
};

class ProbeApp : public Application {
 public:
  explicit ProbeApp(std::vector<std::string>* log) : log_(log) {}
  // `root` is null until this has run, and `quitAfter` is read here, so a test must set it before
  // run().
  bool onLaunch() override {
    auto scene = Scene::create();
    root = std::make_shared<ProbeRoot>(log_);
    root->startUpdates();
    scene->addChild(root);
    Director::instance().runScene(scene);
    if (quitAfter > 0) root->callAfter(quitAfter, [](float) { Director::instance().requestQuit(); });
    launched = true;
    return true;
  }
  // Logs first, then calls the base class, whose own handling this override would otherwise
  // replace.
  void onEnterBackground() override {
    log_->push_back("background");
    Application::onEnterBackground();
  }
  void onEnterForeground() override {
    log_->push_back("foreground");
    Application::onEnterForeground();
  }
  bool launched = false;
  float quitAfter = 0;
  std::shared_ptr<ProbeRoot> root;

 private:
  std::vector<std::string>* log_;
};

class HeadlessBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::instance().reset(); }
  void TearDown() override {
    // The app's own reference goes first, so that it does not keep the root alive past the reset.
    app.root.reset();
    Director::instance().reset();
  }
  // Declared before `app` so that it is destroyed after it: the app and its root write here
  // through a bare pointer.
  std::vector<std::string> log;
  ProbeApp app{&log};
  HeadlessBackend backend;
};

TEST_F(HeadlessBackendTest, RunsExactlyTheFramesAskedForAtOneSixtiethEach) {
  const auto ran = app.run(backend, 42);
  ASSERT_TRUE(ran);
  EXPECT_EQ(*ran, 42u);
  EXPECT_TRUE(app.launched);
  EXPECT_EQ(app.root->updates, 42);
  EXPECT_FLOAT_EQ(app.root->lastDt, 1.0f / 60.0f);
  EXPECT_EQ(Director::instance().frameCount(), 42u);
  ASSERT_NE(backend.sdlRenderer(), nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(backend.sdlRenderer(), &w, &h);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 350);
}

TEST_F(HeadlessBackendTest, ScriptedInputArrivesBeforeItsFrame) {
  std::string error;
  auto script = InputScript::load(MORVALEN_FIXTURES "/platform/tap-and-back.input", &error);
  ASSERT_TRUE(script) << error;
  backend.queue(*script);
  ASSERT_TRUE(app.run(backend, 12));
  // "at frame N": the number of updates the root had before the event.
  EXPECT_EQ(log, (std::vector<std::string>{"began 0 at frame 0", "ended 0 at frame 1", "began 0 at frame 3",
                                           "moved 0 at frame 4", "moved 0 at frame 5", "ended 0 at frame 6",
                                           "key down 6", "key up 6"}));
  EXPECT_EQ(backend.eventsDelivered(), 8u);
  const Touch& last = app.root->touches.back();
  // `start` stays where the touch began, while `previous` equals `location` because the finger was
  // lifted where its last move ended.
  EXPECT_EQ(last.start, (Vec2{10, 10}));
  EXPECT_EQ(last.previous, (Vec2{30, 20}));
  EXPECT_EQ(last.location, (Vec2{30, 20}));
}

TEST_F(HeadlessBackendTest, EventsQueuedFromTheTestApiAndFocusChanges) {
  // The fields are frame, kind, touch id, location, key code and text.
  backend.queue({2, InputEvent::Kind::TouchDown, 5, {1, 2}, 0, {}});
  backend.queue({1, InputEvent::Kind::KeyUp, 0, {}, kKeyBack, {}});  // out of order: sorted by frame
  backend.queue({4, InputEvent::Kind::Background, 0, {}, 0, {}});
  backend.queue({8, InputEvent::Kind::Foreground, 0, {}, 0, {}});
  ASSERT_EQ(app.run(backend, 10), 10u);
  // A touch held when the app goes to the background is cancelled.
  EXPECT_EQ(log, (std::vector<std::string>{"key up 6", "began 5 at frame 2", "background", "foreground"}));
  // Frames 4 to 7 pass in the background, so 10 - 4 = 6 updates are left.
  EXPECT_EQ(app.root->updates, 6) << "no updates in the four background frames";
  // The log has no line for the cancelled touch because ProbeRoot sets no handler for that, so the
  // count is checked instead.
  EXPECT_EQ(EventDispatcher::shared().activeTouchCount(), 0u);
}

TEST_F(HeadlessBackendTest, AScriptedQuitEndsTheRunEarly) {
  backend.queue({3, InputEvent::Kind::Quit, 0, {}, 0, {}});
  // The quit comes before frame 3 runs, so frames 0, 1 and 2 are the three counted.
  EXPECT_EQ(app.run(backend, 100), 3u);
}

TEST_F(HeadlessBackendTest, NoFrameLimitRunsUntilTheDirectorIsAskedToQuit) {
  app.quitAfter = 0.5f;
  // 0.5 s at 1/60 s a frame makes 30 frames.
  EXPECT_EQ(app.run(backend, std::nullopt), 30u);
  EXPECT_EQ(app.root->updates, 30);
}

}  // namespace
}  // namespace engine
