#pragma once
// Receives key presses and releases as engine key codes (KeyCode.h), typed
// text and a gamepad stick's moves.
#include <functional>
#include <string_view>

#include "engine/scene/Math.h"

namespace engine {

class KeyListener {
 public:
  std::function<void(int code)> onPressed;
  std::function<void(int code)> onReleased;
  std::function<void(std::string_view utf8)> onText;
  // The stick's axes, each -1 .. 1, x to the right and y up; (0, 0) at rest.
  std::function<void(Vec2 axes)> onStick;

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isRegistered() const { return registered_; }

 private:
  friend class EventDispatcher;
  bool enabled_ = true;
  bool registered_ = false;
};

}  // namespace engine
