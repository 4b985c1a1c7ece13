/*
 * Runs the game frame by frame through the engine's Director and checks when scenes and their
 * contexts are initialised, updated, switched and released. makeScene pairs a GameScene with a
 * RecordingContext that counts inits and stores frame times, and launch starts a GameApp whose
 * callback makes the first scene current. Once a scene runs, changeScene only files a request,
 * which is carried out at the end of a frame's update. Director, EventDispatcher and GameEngine
 * are shared by the whole process, so the fixture resets the Director and the engine around each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Paths.h"
#include "engine/render/GradientLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/core/GameApp.h"
#include "game/core/GameContext.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/RootNode.h"
#include "game/objects/GameObject.h"

namespace {

using vexlo::GameEngine;
using vexlo::GameObject;
using vexlo::GameScene;
using vexlo::GameTouch;

// Counts what the frame loop does to a context; `onUpdate` lets a test act
// from inside the context's update.
class RecordingContext : public vexlo::GameContext {
 public:
  void init() override {
    ++inits;
    // Taken during init to show that the scene is already the current one by then.
    sceneAtInit = GameEngine::instance()->getCurrentScene();
  }
  void update(float dt) override {
    updates.push_back(dt);
    // Runs after the time is stored, so a callback that reads updates.size() already counts the
    // present frame.
    if (onUpdate) onUpdate(*this);
  }
  int inits = 0;
  std::vector<float> updates;
  std::function<void(RecordingContext&)> onUpdate;
  std::weak_ptr<GameScene> sceneAtInit;  // weak: the scene owns its context
};

struct SceneWithContext {
  std::shared_ptr<GameScene> scene;
  std::shared_ptr<RecordingContext> context;
};

// Attaching the context does not initialise it; that is left to the launch or the scene switch.
SceneWithContext makeScene() {
  SceneWithContext s{GameScene::create(), std::make_shared<RecordingContext>()};
  s.scene->setGameContext(s.context);
  return s;
}

class SceneFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::instance().reset();
    GameEngine::destroyInstance();
    // The launch refuses to go on without the sheet, its frames and the font.
    engine::paths::setAssetsDir(MORVALEN_BUILD_DIR "/assets");
  }
  void TearDown() override {
    engine::Director::instance().reset();
    // Destroying the running application takes the singleton with it. The call below covers tests
    // that never launched an app, and has nothing to delete after the others.
    app.reset();
    GameEngine::destroyInstance();
  }

  // Starts the game the way the start entry does, with `first` made current
  // by the launch callback.
  void launch(SceneWithContext first) {
    GameEngine* game = GameEngine::instance();
    // The callback captures the pair by value, so the engine shares ownership of the scene and
    // context until launchCallback is replaced or the engine goes.
    game->launchCallback = [first, game] { game->changeScene(first.scene); };
    app = std::make_unique<GameApp>();
    // A fatal assertion only returns from this helper; the calling test would carry on.
    ASSERT_TRUE(app->onLaunch());
  }
  // The default step of 1/60 s is below the 0.025 s limit, so it arrives unclamped. Forty such
  // frames make about 0.67 s, enough to outlast the half-second transition.
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine::Director::instance().runFrame(dt);
  }

  std::unique_ptr<GameApp> app;
};

TEST_F(SceneFlowTest, LaunchMakesTheFirstSceneCurrentAtOnceAndInitsItOnce) {
  SceneWithContext first = makeScene();
  GameEngine* game = GameEngine::instance();
  bool currentInsideCallback = false;
  // Starts at -1 so that a callback that never ran cannot pass for one that saw no init.
  int initsInsideCallback = -1;
  game->launchCallback = [&] {
    game->setLanguage("en-US");
    game->changeScene(first.scene);
    currentInsideCallback = game->getCurrentScene() == first.scene;
    initsInsideCallback = first.context->inits;
  };
  app = std::make_unique<GameApp>();
  ASSERT_TRUE(app->onLaunch());
  EXPECT_TRUE(currentInsideCallback);
  EXPECT_EQ(initsInsideCallback, 0);
  // The init happens inside onLaunch but after the callback has returned, as the 0 above shows.
  EXPECT_EQ(first.context->inits, 1);
  EXPECT_TRUE(first.context->updates.empty());  // init runs before the first frame update
  frames(5);
  EXPECT_EQ(first.context->inits, 1);
  EXPECT_EQ(first.context->updates.size(), 5u);
  EXPECT_EQ(engine::Director::instance().runningScene(), first.scene->getEngineScene().get());
  EXPECT_FALSE(engine::Director::instance().inTransition());
  EXPECT_EQ(engine::Director::instance().designSize().width, 240);
  EXPECT_EQ(engine::Director::instance().designSize().height, 350);
}

TEST_F(SceneFlowTest, FrameTimeIsClampedForEveryConsumer) {
  SceneWithContext first = makeScene();
  auto object = GameObject::create();
  first.scene->addChild(object);
  std::vector<float> engineSeen, sceneSeen, objectSeen;
  launch(first);
  GameEngine* game = GameEngine::instance();
  // One observer at each level the time passes through: engine, scene and object. The context
  // keeps its own list.
  auto t1 = game->onUpdate.registerObserver([&](float dt) { engineSeen.push_back(dt); });
  auto t2 = first.scene->onUpdate.registerObserver([&](float dt) { sceneSeen.push_back(dt); });
  auto t3 = object->onUpdate.registerObserver([&](float dt) { objectSeen.push_back(dt); });

  struct Case {
    float frame, seen;
  };
  const Case cases[] = {
      {0.1f, 0.025f}, {0.016f, 0.016f}, {0.025f, 0.025f}, {0.0251f, 0.025f}, {5.0f, 0.025f}};
  for (const Case& c : cases) frames(1, c.frame);
  // Fatal because the loop below indexes by case number and would read past the end of a shorter
  // list.
  ASSERT_EQ(first.context->updates.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Exact comparison works because a clamped time is either the untouched input or the limit
    // itself: 0.016 stays, 0.0251 becomes 0.025.
    EXPECT_EQ(first.context->updates[i], cases[i].seen) << "frame time " << cases[i].frame;
    EXPECT_EQ(engineSeen[i], cases[i].seen);
    EXPECT_EQ(sceneSeen[i], cases[i].seen);
    EXPECT_EQ(objectSeen[i], cases[i].seen);
  }
}

TEST_F(SceneFlowTest, RootNodeClampsBeforeCallingTheEngine) {
  auto root = RootNode::create();
  std::vector<float> seen;
  auto t = GameEngine::instance()->onUpdate.registerObserver([&](float dt) { seen.push_back(dt); });
  // The root stands alone here, with no scene and no Director, so the limit seen by the engine's
  // observer has to come from the root's own update.
  root->update(0.1f);
  root->update(0.016f);
  EXPECT_EQ(seen, (std::vector<float>{0.025f, 0.016f}));
}

TEST_F(SceneFlowTest, ChangeInsideTheContextUpdateSwitchesAtTheEndOfThatFrame) {
  SceneWithContext first = makeScene();
  SceneWithContext second = makeScene();
  auto firstObject = GameObject::create();
  first.scene->addChild(firstObject);
  int firstObjectUpdates = 0;
  auto t = firstObject->onUpdate.registerObserver([&](float) { ++firstObjectUpdates; });
  launch(first);
  frames(3);
  first.context->onUpdate = [&](RecordingContext& c) {
    // Three frames have already passed, so the size is 4 on the very next one and the request is
    // made once.
    if (c.updates.size() == 4) GameEngine::instance()->changeScene(second.scene);
  };
  frames(1);
  // The old scene had its whole update (its objects too), then the switch.
  EXPECT_EQ(first.context->updates.size(), 4u);
  // The request came in the middle of the frame, yet the objects still got their fourth update.
  EXPECT_EQ(firstObjectUpdates, 4);
  EXPECT_EQ(GameEngine::instance()->getCurrentScene(), second.scene);
  EXPECT_EQ(second.context->inits, 1);
  EXPECT_EQ(second.context->sceneAtInit.lock(), second.scene);  // nextScene became current before init
  EXPECT_TRUE(second.context->updates.empty());

  // The Director takes up the new scene one frame after the engine has made it current.
  frames(1);
  EXPECT_TRUE(engine::Director::instance().inTransition());
  EXPECT_EQ(engine::Director::instance().runningScene(), second.scene->getEngineScene().get());
  frames(40);
  EXPECT_FALSE(engine::Director::instance().inTransition());
  EXPECT_EQ(first.context->updates.size(), 4u);  // never again
  EXPECT_EQ(firstObjectUpdates, 4);
  EXPECT_EQ(second.context->inits, 1);
  // One frame above plus forty here: the new scene is updated during the transition too, not only
  // after it.
  EXPECT_EQ(second.context->updates.size(), 41u);
}

TEST_F(SceneFlowTest, TransitionLastsHalfASecond) {
  SceneWithContext first = makeScene();
  SceneWithContext second = makeScene();
  launch(first);
  frames(1);
  first.context->onUpdate = [&](RecordingContext&) { GameEngine::instance()->changeScene(second.scene); };
  frames(1);
  first.context->onUpdate = nullptr;
  int inTransition = 0;
  // The first pass is let through because the transition has not begun yet; it starts with that
  // frame. The limit of 60 ends the loop should the transition never finish.
  for (int i = 0; i < 60 && (i == 0 || engine::Director::instance().inTransition()); ++i) {
    frames(1, 0.01f);
    // Adds 1 for each frame that ends with the transition still going.
    inTransition += engine::Director::instance().inTransition();
  }
  EXPECT_EQ(inTransition, 49);  // frames 1..49 of 10 ms; the 50th reaches 0.5 s and ends it
}

TEST_F(SceneFlowTest, ChangeFromATouchObserverRunsInTheOldRootsOneShotUpdate) {
  SceneWithContext first = makeScene();
  SceneWithContext second = makeScene();
  launch(first);
  frames(2);
  GameEngine* game = GameEngine::instance();
  auto t = game->onTouchBegan.registerObserver([&](GameTouch) { game->changeScene(second.scene); });
  // Input arrives between frames, so the observer's request finds no update in progress that could
  // carry it out.
  engine::EventDispatcher::shared().touchBegan(0, {100, 100});
  // Nothing switches outside the frame update.
  EXPECT_EQ(game->getCurrentScene(), first.scene);
  EXPECT_EQ(second.context->inits, 0);

  frames(1);
  // Two frames before the touch and this one make three; the old scene gets no update after the
  // switch.
  EXPECT_EQ(first.context->updates.size(), 3u);  // exactly one more update, from the one-shot
  EXPECT_EQ(game->getCurrentScene(), second.scene);
  EXPECT_EQ(second.context->inits, 1);
  EXPECT_TRUE(second.context->updates.empty());

  frames(40);
  EXPECT_EQ(first.context->updates.size(), 3u);
  EXPECT_EQ(second.context->inits, 1);
  // The switch used up the frame before these forty, and the new scene had no update in it.
  EXPECT_EQ(second.context->updates.size(), 40u);
}

TEST_F(SceneFlowTest, ASecondChangeBeforeTheSwitchReplacesTheNextScene) {
  SceneWithContext first = makeScene();
  SceneWithContext second = makeScene();
  SceneWithContext third = makeScene();
  launch(first);
  frames(1);
  GameEngine::instance()->changeScene(second.scene);
  GameEngine::instance()->changeScene(third.scene);
  frames(1);
  // Two requests share one closing update: one frame before them and one after makes 2.
  EXPECT_EQ(first.context->updates.size(), 2u);  // still only one extra update
  EXPECT_EQ(GameEngine::instance()->getCurrentScene(), third.scene);
  // The replaced scene was never current, so it was never initialised.
  EXPECT_EQ(second.context->inits, 0);
  EXPECT_EQ(third.context->inits, 1);
}

TEST_F(SceneFlowTest, OldSceneIsReleasedAtTheSwitch) {
  SceneWithContext second = makeScene();
  // Weak pointers, so the test can see the release without delaying it.
  std::weak_ptr<GameScene> firstScene;
  std::weak_ptr<RecordingContext> firstContext;
  {
    SceneWithContext first = makeScene();
    firstScene = first.scene;
    firstContext = first.context;
    launch(first);
  }
  GameEngine::instance()->launchCallback = nullptr;  // it held the first scene too
  frames(1);
  // The share made by lock() ends with this statement, and the callback captures only the second
  // pair, so neither keeps the first scene alive.
  firstContext.lock()->onUpdate = [&](RecordingContext&) {
    GameEngine::instance()->changeScene(second.scene);
  };
  frames(1);
  // Both are gone by the end of the frame that switched, before the transition has run.
  EXPECT_TRUE(firstScene.expired());
  EXPECT_TRUE(firstContext.expired());
  frames(40);  // the old engine scene is still drawn during the sweep, then left
  EXPECT_EQ(second.context->updates.size(), 40u);
}

TEST_F(SceneFlowTest, BackKeyReleaseFiresKeyReleasedThenBackKey) {
  launch(makeScene());
  frames(1);
  GameEngine* game = GameEngine::instance();
  std::vector<std::string> log;
  auto t1 = game->onKeyPressed.registerObserver(
      [&](int code) { log.push_back("pressed " + std::to_string(code)); });
  auto t2 = game->onKeyReleased.registerObserver(
      [&](int code) { log.push_back("released " + std::to_string(code)); });
  auto t3 = game->onBackKey.registerObserver([&] { log.push_back("back"); });
  // This key code is the one the engine treats as the back key; pressing it reports only the
  // press.
  engine::EventDispatcher::shared().keyPressed(6);
  EXPECT_EQ(log, (std::vector<std::string>{"pressed 6"}));
  engine::EventDispatcher::shared().keyReleased(6);
  EXPECT_EQ(log, (std::vector<std::string>{"pressed 6", "released 6", "back"}));
  // Another key reports its release without a "back" after it, so the log grows from three entries
  // to four.
  engine::EventDispatcher::shared().keyReleased(10);
  EXPECT_EQ(log.back(), "released 10");
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(SceneFlowTest, TouchSequenceKeepsItsIdAndStart) {
  launch(makeScene());
  frames(1);
  GameEngine* game = GameEngine::instance();
  std::vector<std::string> kinds;
  std::vector<GameTouch> touches;
  auto record = [&](const char* kind) {
    // The kind is captured by value because it is a parameter of the outer lambda; a reference
    // would dangle once record returns.
    return [&, kind](GameTouch t) {
      kinds.push_back(kind);
      touches.push_back(t);
    };
  };
  auto t1 = game->onTouchBegan.registerObserver(record("began"));
  auto t2 = game->onTouchMoved.registerObserver(record("moved"));
  auto t3 = game->onTouchEnded.registerObserver(record("ended"));
  auto& input = engine::EventDispatcher::shared();
  input.touchBegan(3, {10, 20});
  input.touchMoved(3, {15, 25});
  input.touchMoved(3, {30, 40});
  input.touchEnded(3, {31, 41});
  ASSERT_EQ(kinds, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
  for (const GameTouch& t : touches) {
    EXPECT_EQ(t.id, 3);
    // The start stays at the first contact through both moves and the end.
    EXPECT_EQ(t.startLocation, vexlo::Vec2f(10, 20));
  }
  // Index 2 is the second move: its previous location is where the first move ended, not where the
  // touch began.
  EXPECT_EQ(touches[2].previousLocation, vexlo::Vec2f(15, 25));
  EXPECT_EQ(touches[2].location, vexlo::Vec2f(30, 40));
  // Cancelled touches are not reported.
  input.touchBegan(4, {1, 1});
  // The new touch adds one "began" to the four entries; the cancel adds nothing, which leaves 5.
  input.touchCancelled(4, {1, 1});
  EXPECT_EQ(kinds.size(), 5u);
}

TEST_F(SceneFlowTest, ChangeSceneWithoutASceneIsIgnored) {
  SceneWithContext first = makeScene();
  launch(first);
  frames(1);
  GameEngine::instance()->changeScene(nullptr);
  frames(3);
  EXPECT_EQ(GameEngine::instance()->getCurrentScene(), first.scene);
  // One frame before the call and three after it: the null request costs no update and adds none.
  EXPECT_EQ(first.context->updates.size(), 4u);
}

TEST_F(SceneFlowTest, ChangeToTheRunningSceneKeepsItRunning) {
  SceneWithContext first = makeScene();
  launch(first);
  frames(1);
  GameEngine::instance()->changeScene(first.scene);
  frames(3);
  EXPECT_EQ(GameEngine::instance()->getCurrentScene(), first.scene);
  // Again 1 + 3 frames, so asking for the running scene brings no extra closing update and, as
  // checked next, no second init.
  EXPECT_EQ(first.context->updates.size(), 4u);
  EXPECT_EQ(first.context->inits, 1);
}

TEST(GameScene, OwnsItsRootChildrenGradientAndContext) {
  engine::Director::instance().reset();
  auto scene = GameScene::create();
  const auto& engineScene = scene->getEngineScene();
  // The two children are the root node and the background gradient.
  ASSERT_EQ(engineScene->children().size(), 2u);
  engine::Node* rootNode = scene->getRoot()->getNode();
  EXPECT_EQ(rootNode->name(), "SceneRoot");
  EXPECT_EQ(rootNode->parent(), engineScene.get());
  EXPECT_NE(dynamic_cast<RootNode*>(rootNode), nullptr);

  engine::GradientLayer* gradient = nullptr;
  for (const auto& child : engineScene->children())
    if (auto* g = dynamic_cast<engine::GradientLayer*>(child.get())) gradient = g;
  ASSERT_NE(gradient, nullptr);
  // The negative order puts the gradient behind the root.
  EXPECT_EQ(gradient->localOrder(), -10);
  // The first three numbers are the start colour, the last three the end colour.
  scene->setBackgroundGradient(10, 20, 30, 40, 50, 60);
  EXPECT_EQ(gradient->direction(), engine::Vec2(0, -1));
  // Without presets the grading leaves colours as they are.
  EXPECT_EQ(gradient->startColor(), (engine::Color3B{10, 20, 30}));
  EXPECT_EQ(gradient->endColor(), (engine::Color3B{40, 50, 60}));

  const vexlo::Size stage = scene->getStageSize();
  EXPECT_EQ(stage.width, 240);
  EXPECT_EQ(stage.height, 350);

  auto a = GameObject::create();
  scene->addChild(a, 3);
  EXPECT_EQ(a->getParent(), scene->getRoot());
  EXPECT_EQ(a->getOrder(), 3);
  std::weak_ptr<GameObject> weakA = a;
  scene->removeChild(a);
  // With the local share gone, only the scene side can still hold the object, which the next check
  // relies on.
  a.reset();
  EXPECT_FALSE(weakA.expired());  // released at the root's next update
  scene->update(0.01f);
  EXPECT_TRUE(weakA.expired());

  auto c1 = std::make_shared<RecordingContext>();
  auto c2 = std::make_shared<RecordingContext>();
  scene->setGameContext(c1);
  EXPECT_EQ(c1->getGameScene(), scene);
  scene->setGameContext(c2);
  // A replaced context loses its link to the scene, so it cannot act on a scene it no longer
  // belongs to.
  EXPECT_EQ(c1->getGameScene(), nullptr);
  EXPECT_EQ(c2->getGameScene(), scene);
  EXPECT_EQ(c2->inits, 0);  // setGameContext does not init
  scene->init();
  EXPECT_EQ(c2->inits, 1);
  // No fixture here, so the test clears away the singleton by itself.
  GameEngine::destroyInstance();
}

TEST(GameApp, AsksForTheSurfaceTheGameNeeds) {
  GameApp app;
  const engine::SurfaceAttributes s = app.surfaceAttributes();
  // Only the sum is checked, so how the 32 bits are split between the channels is left open.
  EXPECT_EQ(s.red + s.green + s.blue + s.alpha, 32);
  EXPECT_EQ(s.depth, 24);
  EXPECT_EQ(s.stencil, 8);
  EXPECT_EQ(app.title(), "Morvalen");
}

TEST(GameApp, DestroysTheSingletonOnlyWhenItIsTheRunningApplication) {
  GameEngine* game = GameEngine::instance();
  // A marker: the language survives only as long as this very instance does.
  game->setLanguage("kept");
  auto first = std::make_unique<GameApp>();
  auto second = std::make_unique<GameApp>();  // now the current application
  // The first app is no longer the current one, so its destructor must leave the engine alone.
  first.reset();
  EXPECT_EQ(GameEngine::instance()->getLanguage(), "kept");
  second.reset();
  EXPECT_EQ(GameEngine::instance()->getLanguage(), "");  // a fresh singleton
  GameEngine::destroyInstance();
}

// Unfocused, the frames go on (the window is painted whatever the window
// manager does) but the scene stands still under "Paused", and the music
// and effects fade out; only the focus coming back starts it again.
TEST(GameApp, FocusLossFreezesTheSceneUnderPausedAndFocusBringsItBack) {
  engine::Director::instance().reset();
  GameApp app;
  auto scene = GameScene::create();
  auto context = std::make_shared<RecordingContext>();
  scene->setGameContext(context);
  GameEngine::instance()->changeScene(scene);
  auto object = GameObject::create();
  int updates = 0;
  auto token = object->onUpdate.registerObserver([&](float) { ++updates; });
  scene->addChild(object);
  // One update first, so the scene change is done with. The counts are read after it rather than
  // assumed, and the later checks compare against them.
  GameEngine::instance()->update(0.01f);
  const int before = updates;
  const std::size_t contextBefore = context->updates.size();

  app.onEnterBackground();
  EXPECT_TRUE(engine::Director::instance().isAnimating()) << "the frames go on";
  EXPECT_FALSE(GameEngine::instance()->isFocused());
  // Calls the engine directly, without the Director, so each pass is exactly one engine update.
  for (int i = 0; i < 5; ++i) GameEngine::instance()->update(0.01f);
  EXPECT_EQ(updates, before) << "the scene's objects stand still";
  EXPECT_EQ(context->updates.size(), contextBefore) << "and so does its context";
  // The object and the label make 2.
  EXPECT_EQ(scene->getRoot()->childCount(), 2) << "the \"Paused\" label shows";
  EXPECT_TRUE(object->isFrozen());

  app.onEnterForeground();
  GameEngine::instance()->update(0.01f);
  // Exactly one more: the five updates spent frozen are not made up for.
  EXPECT_EQ(updates, before + 1);
  EXPECT_EQ(context->updates.size(), contextBefore + 1);
  EXPECT_FALSE(object->isFrozen());
  // One more update before counting, since the root lets go of removed children when it is
  // updated.
  GameEngine::instance()->update(0.01f);
  EXPECT_EQ(scene->getRoot()->childCount(), 1) << "the label is gone";
  GameEngine::destroyInstance();
}

}  // namespace
