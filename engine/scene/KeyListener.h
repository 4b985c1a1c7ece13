#pragma once
// Receives key presses and releases as engine key codes (KeyCode.h).
#include <functional>

namespace engine {

class KeyListener {
 public:
  std::function<void(int code)> onPressed;
  std::function<void(int code)> onReleased;

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isRegistered() const { return registered_; }

 private:
  friend class EventDispatcher;
  bool enabled_ = true;
  bool registered_ = false;
};

}  // namespace engine
