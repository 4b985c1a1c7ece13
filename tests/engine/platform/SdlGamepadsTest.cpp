// Gamepads as engine input, with SDL's virtual joysticks standing in for a
// real pad: plugged in, pressed, pushed and pulled out mid-press.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/platform/SdlGamepads.h"
#include "engine/scene/KeyCode.h"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

// Zero is the answer for a button the engine gives no key, here the stick click and the guide
// button. B and the d-pad share codes with the back key and the arrows, so a listener cannot tell
// them from a keyboard.
TEST(SdlGamepadsTest, ButtonsAreKeyCodesWithBAsTheBackKeyAndTheDpadAsArrows) {
  const std::pair<SDL_GameControllerButton, int> cases[] = {
      {SDL_CONTROLLER_BUTTON_A, kKeyPadA},
      {SDL_CONTROLLER_BUTTON_B, kKeyBack},
      {SDL_CONTROLLER_BUTTON_START, kKeyPadStart},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kKeyPadLeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kKeyPadRightShoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, kKeyUp},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kKeyLeft},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0},
      {SDL_CONTROLLER_BUTTON_GUIDE, 0},
  };
  for (const auto& [button, code] : cases) EXPECT_EQ(SdlGamepads::keyCode(button), code) << button;
}

TEST(SdlGamepadsTest, TheStickHasADeadZoneAndCoarseSteps) {
  // The raw 8000 is about 0.24 of full travel and must still read as exactly 0. The raw 16000 is
  // about 0.49 and must snap to 0.5, like 16384. The comparison is exact, so an unrounded quotient
  // would fail.
  const std::pair<Sint16, float> cases[] = {
      {0, 0.0f},         {8000, 0.0f},     {-8000, 0.0f},  // a resting, trembling thumb
      {32767, 1.0f},     {-32768, -1.0f},  {16384, 0.5f},
      {16000, 0.5f},     {-24576, -0.75f},
  };
  for (const auto& [raw, value] : cases) EXPECT_EQ(SdlGamepads::axis(raw), value) << raw;
}

class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the events start, because SDL installs its signal handlers while that subsystem
    // comes up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
    // Comes before the attach: only events were started above, and SDL takes a virtual joystick
    // only while its joystick subsystem runs.
    pads.open();
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // One raw axis and button for each the controller has, so the test can pass controller
    // constants as joystick indices.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    pump();
    ASSERT_EQ(pads.count(), 1u) << "the pad plugged in before is found";
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
  }
  // GoogleTest runs this even when SetUp skipped, hence the checks against the fields' initial
  // values.
  void TearDown() override {
    if (joystick) SDL_JoystickClose(joystick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    pads.close();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  // Virtual input is only stored until an update turns it into events. One update may queue
  // several, so the queue is drained, and results pile up in events until a test clears them.
  void pump() {
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.handle(e, [this](const InputEvent& event) { events.push_back(event); });
  }

  SdlGamepads pads;
  int device = -1;
  SDL_Joystick* joystick = nullptr;
  std::vector<InputEvent> events;
};

TEST_F(VirtualPad, PressesAndTheStickArriveAndAnUnpluggedPadLetsGo) {
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: up
  pump();
  // Axes and buttons come in SDL's order; what matters is what arrived.
  bool pressedA = false;
  // Outside the stick's range of -1 to 1, so a stick event that never came cannot pass for a
  // reading.
  Vec2 lastStick{-9, -9};
  for (const InputEvent& e : events) {
    pressedA |= e.kind == Kind::KeyDown && e.code == kKeyPadA;
    if (e.kind == Kind::Stick) lastStick = e.location;
  }
  EXPECT_TRUE(pressedA);
  EXPECT_EQ(lastStick, (Vec2{1, 1})) << "right and up, y growing upwards";

  // Small moves inside one step send nothing more.
  events.clear();
  // 32000 is about 0.98 of full travel and rounds to the same 1 as before.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32000);
  pump();
  EXPECT_TRUE(events.empty());

  // Pulled out with A held and the stick pushed: both are let go.
  SDL_JoystickClose(joystick);
  // Cleared, as is the device below, so that TearDown does not release either a second time.
  joystick = nullptr;
  SDL_JoystickDetachVirtual(device);
  device = -1;
  pump();
  EXPECT_EQ(pads.count(), 0u);
  bool releasedA = false, stickAtRest = false;
  for (const InputEvent& e : events) {
    releasedA |= e.kind == Kind::KeyUp && e.code == kKeyPadA;
    stickAtRest |= e.kind == Kind::Stick && e.location == Vec2{0, 0};
  }
  EXPECT_TRUE(releasedA);
  EXPECT_TRUE(stickAtRest);
}

}  // namespace
}  // namespace engine
