/*
 * Feeds made-up SDL events to the window backend and checks what the game side gets from them:
 * touches in design coordinates, key codes, typed text and focus changes. The fixture opens a real
 * SDL window, enters a bare scene by hand and records its touches in `seen`. A test then pushes
 * one event at a time and polls, so the effects can be checked straight after. The Director and
 * the EventDispatcher are shared state, and so the scene leaves the stage and the backend closes
 * before the Director is reset.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/SdlKeys.h"
#include "engine/platform/WindowControl.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Viewport.h"

namespace engine {
namespace {

// Letters, digits and function keys are checked as offsets, since their codes run in sequence: z
// is 25 after a, and F3 is 2 after F1. A key without a code of its own gives kKeyUnknown.
TEST(SdlKeysTest, EscapeAndTheBackKeyAreCodeSix) {
  EXPECT_EQ(keyCodeFromSdl(SDLK_ESCAPE), 6);
  EXPECT_EQ(keyCodeFromSdl(SDLK_AC_BACK), 6);
  EXPECT_EQ(keyCodeFromSdl(SDLK_RETURN), kKeyEnter);
  EXPECT_EQ(keyCodeFromSdl(SDLK_a), kKeyA);
  EXPECT_EQ(keyCodeFromSdl(SDLK_z), kKeyA + 25);
  EXPECT_EQ(keyCodeFromSdl(SDLK_7), kKey0 + 7);
  EXPECT_EQ(keyCodeFromSdl(SDLK_F3), kKeyF1 + 2);
  EXPECT_EQ(keyCodeFromSdl(SDLK_CAPSLOCK), kKeyUnknown);
}

// Counts the focus callbacks and still calls the base class, so the tests can also check that the
// Director stops and starts animating.
class FocusApp : public Application {
 public:
  bool onLaunch() override { return true; }
  void onEnterBackground() override {
    ++backgrounds;
    Application::onEnterBackground();
  }
  void onEnterForeground() override {
    ++foregrounds;
    Application::onEnterForeground();
  }
  int backgrounds = 0, foregrounds = 0;
};

// Runs on SDL's dummy video driver: a window that shows nothing, fed with
// pushed events.
class SdlBackendTest : public ::testing::Test {
 protected:
  // If no window can be opened the test is skipped before `scene` is set. TearDown still runs
  // then, which is why it checks for null.
  void SetUp() override {
    Director::instance().reset();
    std::string error;
    if (!backend.open("test", {}, &error)) GTEST_SKIP() << "no SDL video here: " << error;
    scene = Scene::create();
    auto l = std::make_shared<TouchListener>();
    l->onBegan = [this](const Touch& t) { return seen.push_back(t), true; };
    l->onMoved = [this](const Touch& t) { seen.push_back(t); };
    l->onEnded = [this](const Touch& t) { seen.push_back(t); };
    // The listener is tied to the scene, and as no Director runs this scene, onStageEnter is
    // called by hand.
    EventDispatcher::shared().addTouchListener(l, scene.get());
    scene->onStageEnter();
  }
  void TearDown() override {
    if (scene) scene->onStageExit();
    scene.reset();
    backend.close();
    Director::instance().reset();
  }
  // Delivers one event and expects the backend to go on running, so it does not suit an event that
  // ends the run. The ASSERT leaves only this helper, not the test that called it.
  void push(SDL_Event e) {
    SDL_PushEvent(&e);
    ASSERT_TRUE(backend.pollEvents(app));
  }
  // SDL_Event is a union: motion and button events keep their position in different members, so
  // the type decides which is filled. A motion also reports the left button as held, which makes
  // it a drag.
  static SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1 with y counted from the
  // top, not in pixels.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  FocusApp app;
  SdlBackend backend;
  std::shared_ptr<Scene> scene;
  std::vector<Touch> seen;
};

TEST_F(SdlBackendTest, TheMouseButtonIsTouchZeroInDesignCoordinates) {
  int w = 0, h = 0;
  SDL_GetWindowSize(backend.window(), &w, &h);
  // The window opens at a whole multiple of the design size.
  ASSERT_EQ(w * 350, h * 240);
  // Window pixels per design unit. In a window 480 wide k is 2, so the press at design (60, 100)
  // from the top is pixel (120, 200).
  const float k = w / 240.0f;
  push(mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(60 * k), static_cast<int>(100 * k)));
  push(mouse(SDL_MOUSEMOTION, static_cast<int>(90 * k), static_cast<int>(100 * k)));
  push(mouse(SDL_MOUSEBUTTONUP, static_cast<int>(90 * k), static_cast<int>(340 * k)));
  ASSERT_EQ(seen.size(), 3u);
  // `start` must stay at the press for the move and the release too. Its y is 350 - 100 = 250.
  for (const Touch& t : seen) {
    EXPECT_EQ(t.id, 0);
    EXPECT_NEAR(t.start.x, 60, 1e-3f);
    EXPECT_NEAR(t.start.y, 250, 1e-3f);  // y up from the bottom
  }
  EXPECT_NEAR(seen[1].location.x, 90, 1e-3f);
  EXPECT_NEAR(seen[2].location.y, 10, 1e-3f);
}

TEST_F(SdlBackendTest, AResizedWindowLetterboxesTheDesignAndTouchesFollow) {
  // The scale is the smaller of 1000 / 240 = 4.17 and 1050 / 350 = 3. At 3 the design is 720 wide,
  // which leaves (1000 - 720) / 2 = 140 on each side.
  SDL_SetWindowSize(backend.window(), 1000, 1050);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resized.window.data1 = 1000;
  resized.window.data2 = 1050;
  push(resized);
  const Viewport& view = Director::instance().viewport();
  if (view.window() != Size{1000, 1050}) GTEST_SKIP() << "this video driver keeps its window size";
  EXPECT_EQ(view.area(), (Rect{140, 0, 720, 1050}));  // scale 3, bars left and right
  // Undoing the bar and the scale gives x = (740 - 140) / 3 = 200, and y = 350 - 150 / 3 = 300.
  push(mouse(SDL_MOUSEBUTTONDOWN, 140 + 3 * 200, 3 * 50));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0].start.x, 200, 1e-3f);
  EXPECT_NEAR(seen[0].start.y, 300, 1e-3f);
  // A click on the bar lands outside the design area.
  push(mouse(SDL_MOUSEBUTTONUP, 70, 0));
  // (70 - 140) / 3 is about -23: the position is not clamped to the design area.
  EXPECT_LT(seen.back().location.x, 0);
}

// Touch 0 belongs to the mouse, so fingers count from 1 whatever ids SDL gives them. The second
// goes down while the first is still held and must get another number, and each release must find
// its finger's number again.
TEST_F(SdlBackendTest, FingersGetTheirOwnIdsFromOne) {
  push(finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f));
  push(finger(SDL_FINGERDOWN, 2002, 0.25f, 1.0f));
  push(finger(SDL_FINGERUP, 1001, 0.5f, 0.5f));
  push(finger(SDL_FINGERUP, 2002, 0.25f, 1.0f));
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].id, 1);
  EXPECT_EQ(seen[1].id, 2);
  EXPECT_EQ(seen[2].id, 1);
  EXPECT_EQ(seen[3].id, 2);
  EXPECT_NEAR(seen[0].start.x, 120, 1e-3f);
  // Half of the design height of 350 is 175. The second finger is at the bottom edge, 1.0 in SDL's
  // terms, and so at 0 in the design.
  EXPECT_NEAR(seen[0].start.y, 175, 1e-3f);
  EXPECT_NEAR(seen[1].start.y, 0, 1e-3f);
}

TEST_F(SdlBackendTest, EscapeArrivesAsCodeSixAndFocusLossIsTheBackground) {
  std::vector<int> codes;
  auto k = std::make_shared<KeyListener>();
  k->onReleased = [&](int code) { codes.push_back(code); };
  EventDispatcher::shared().addKeyListener(k, scene.get());
  SDL_Event key{};
  key.type = SDL_KEYUP;
  key.key.keysym.sym = SDLK_ESCAPE;
  push(key);
  EXPECT_EQ(codes, std::vector<int>{6});

  // The button is pressed and not released, so that the focus loss has a touch to let go of.
  push(mouse(SDL_MOUSEBUTTONDOWN, 1, 1));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(focus);
  EXPECT_EQ(app.backgrounds, 1);
  EXPECT_FALSE(Director::instance().isAnimating());
  EXPECT_EQ(EventDispatcher::shared().activeTouchCount(), 0u) << "a held button is let go";
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(focus);
  EXPECT_EQ(app.foregrounds, 1);
  EXPECT_TRUE(Director::instance().isAnimating());
}

TEST_F(SdlBackendTest, TypedTextIsAnInputEventAndSoRecorded) {
  std::vector<InputEvent> tapped;
  // The tap sees the event as the engine's own InputEvent, the form that can be recorded, while
  // the listener below gets the text.
  backend.setInputTap([&](const InputEvent& e) { tapped.push_back(e); });
  std::string typed;
  auto k = std::make_shared<KeyListener>();
  k->onText = [&](std::string_view utf8) { typed += utf8; };
  EventDispatcher::shared().addKeyListener(k, 0);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "42");
  SDL_PushEvent(&text);
  ASSERT_TRUE(backend.pollEvents(app));
  // This listener was added with a number and not with a node, so no scene takes it away. It is
  // removed by hand because its callback refers to the local `typed`.
  EventDispatcher::shared().removeListener(k.get());
  EXPECT_EQ(typed, "42");
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_EQ(tapped[0].kind, InputEvent::Kind::Text);
  EXPECT_EQ(tapped[0].text, "42");
}

// Only focus ends the background: a window manager that restores (or
// un-maximises) the window while it has no focus starts nothing.
TEST_F(SdlBackendTest, RestoringTheWindowWithoutTheFocusKeepsTheBackground) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(e);
  ASSERT_EQ(app.backgrounds, 1);
  // The app is already in the background, and none of these window events may bring it back; the
  // focus event after the loop must.
  for (Uint8 event : {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_EXPOSED,
                      SDL_WINDOWEVENT_SHOWN}) {
    e.window.event = event;
    push(e);
  }
  EXPECT_EQ(app.foregrounds, 0);
  EXPECT_FALSE(Director::instance().isAnimating());
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(e);
  EXPECT_EQ(app.foregrounds, 1);
}

TEST_F(SdlBackendTest, FullScreenAndTheScaleReachTheWindow) {
  // Opening the backend has made it the current WindowControl, the way the game reaches the
  // window.
  ASSERT_EQ(WindowControl::current(), &backend);
  ASSERT_GE(backend.maxWindowScale(), 1);
  // At scale 1 the window has exactly the design size, 240 by 350.
  backend.setWindowScale(1);
  int w = 0, h = 0;
  SDL_GetWindowSize(backend.window(), &w, &h);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 350);
  EXPECT_EQ(backend.windowScale(), 1);
  backend.setWindowScale(99);
  EXPECT_EQ(backend.windowScale(), backend.maxWindowScale()) << "no larger than fits";
  backend.setFullscreen(true);
  EXPECT_TRUE(backend.isFullscreen());
  EXPECT_TRUE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  // F11 tells the game, which keeps it as the setting.
  bool told = false;
  // `told` becomes true only if the callback runs and reports "off". Full screen was switched on
  // above, so that is what F11 has to change it to.
  backend.onFullscreenToggled = [&](bool on) { told = !on; };
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  push(key);
  EXPECT_FALSE(backend.isFullscreen());
  EXPECT_TRUE(told);
}

TEST_F(SdlBackendTest, ClosingTheWindowEndsTheRun) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Pushed directly, since push() would fail the test when pollEvents returns false, the very
  // result wanted here.
  SDL_PushEvent(&quit);
  EXPECT_FALSE(backend.pollEvents(app));
}

}  // namespace
}  // namespace engine
