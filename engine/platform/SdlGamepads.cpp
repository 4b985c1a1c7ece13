/*
 * Turns SDL controller events into key and stick events for whoever passes `emit`. Events go
 * through handle(), which returns true for the controller events it takes, even when they lead to
 * nothing, so the caller stops there. Buttons become codes kept in each pad's held list, which
 * filters repeats and tells remove() what to release. Left-stick motion from all pads goes into
 * one shared raw position, and sendStick() emits only when its stepped value changes. open() must
 * come before pads can report, and close() drops them all.
 */
#include "engine/platform/SdlGamepads.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/KeyCode.h"

namespace engine {

namespace {
constexpr float kDeadZone = 0.25f;
// Sixteenths are exact in a float, so sendStick() can compare positions with ==.
constexpr float kSteps = 16.0f;
}  // namespace

SdlGamepads::~SdlGamepads() {
  close();
}

void SdlGamepads::open() {
  if (started_) return;
  // On failure started_ stays false, so close() will not quit a subsystem that never started and a
  // later open() tries again.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    logWarning("input", std::string("no gamepads: ") + SDL_GetError());
    return;
  }
  started_ = true;
  // The pads already plugged in arrive as "device added" events too.
}

void SdlGamepads::close() {
  // The controllers are closed while their subsystem still runs.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

int SdlGamepads::keyCode(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return kKeyPadA;
    case SDL_CONTROLLER_BUTTON_B:
      return kKeyBack;
    case SDL_CONTROLLER_BUTTON_X:
      return kKeyPadX;
    case SDL_CONTROLLER_BUTTON_Y:
      return kKeyPadY;
    case SDL_CONTROLLER_BUTTON_START:
      return kKeyPadStart;
    case SDL_CONTROLLER_BUTTON_BACK:
      return kKeyPadBack;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return kKeyPadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return kKeyPadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return kKeyUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return kKeyDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return kKeyLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return kKeyRight;
    // handle() takes 0 as "ignore", so no mapped button may have that code.
    default:
      return 0;
  }
}

float SdlGamepads::axis(Sint16 raw) {
  // -32768 / 32767 falls just below -1, hence the clamp. A raw 20000 gives 0.610, times 16 is
  // 9.77, rounded to 10, so 0.625. The dead zone is cut, not rescaled: 8191 gives 0 and 8192 gives
  // 0.25.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::fabs(v) < kDeadZone) return 0.0f;
  return std::round(v * kSteps) / kSteps;
}

void SdlGamepads::add(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    logWarning("input", std::string("cannot open a gamepad: ") + SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // Opening an open pad returns the same controller with one more reference, so the close below
  // drops only that one.
  if (pads_.count(id)) {
    SDL_GameControllerClose(controller);  // already open: SDL reports a pad twice at start
    return;
  }
  pads_[id].controller = controller;
  const char* name = SDL_GameControllerName(controller);
  logInfo("input", std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlGamepads::remove(SDL_JoystickID id, const Emit& emit) {
  auto it = pads_.find(id);
  // `emit` runs while this entry is in use, so it must not lead back to close() or remove().
  if (it == pads_.end()) return;
  // What it held is let go, so nothing stays pressed for ever.
  for (const int code : it->second.held) {
    InputEvent up;
    up.kind = InputEvent::Kind::KeyUp;
    up.code = code;
    emit(up);
  }
  SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
  // Another pad's removal leaves the stick where its last mover put it.
  if (stickOwner_ == id) {
    rawStick_ = {};
    sendStick(emit);
    stickOwner_ = -1;
  }
  logInfo("input", "gamepad disconnected");
}

void SdlGamepads::sendStick(const Emit& emit) {
  // The casts need values within Sint16; handle() limits y to -32767 before negating it, since
  // 32768 would not fit.
  const Vec2 next{axis(static_cast<Sint16>(rawStick_.x)), axis(static_cast<Sint16>(rawStick_.y))};
  if (next.x == stick_.x && next.y == stick_.y) return;
  stick_ = next;
  InputEvent event;
  event.kind = InputEvent::Kind::Stick;
  event.location = stick_;
  emit(event);
}

bool SdlGamepads::handle(const SDL_Event& e, const Emit& emit) {
  switch (e.type) {
    // For an added pad `which` is a device index, for a removed one the instance id that keys
    // pads_.
    case SDL_CONTROLLERDEVICEADDED:
      add(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      remove(e.cdevice.which, emit);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = pads_.find(e.cbutton.which);
      const int code = keyCode(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (it == pads_.end() || code == 0) return true;
      std::vector<int>& held = it->second.held;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const bool wasHeld = std::find(held.begin(), held.end(), code) != held.end();
      if (down == wasHeld) return true;  // a repeat, or a release of what we never saw pressed
      // From here a press is not yet in the list and a release is, so each code is held once and
      // the erase finds its entry.
      if (down)
        held.push_back(code);
      else
        held.erase(std::find(held.begin(), held.end(), code));
      InputEvent event;
      event.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      event.code = code;
      emit(event);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (!pads_.count(e.caxis.which)) return true;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        rawStick_.x = e.caxis.value;
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // SDL's y grows downwards; the engine's grows upwards.
        rawStick_.y = -static_cast<float>(std::max<Sint16>(e.caxis.value, -32767));
      } else {
        return true;
      }
      // Motion inside the dead zone also takes ownership, though sendStick() may then emit
      // nothing.
      stickOwner_ = e.caxis.which;
      sendStick(emit);
      return true;
    default:
      return false;
  }
}

}  // namespace engine
