#pragma once
// Receives touches one by one. began returns true to claim the touch; moved,
// ended and cancelled then follow for it. A swallowing listener that claims a
// touch keeps it from the listeners behind it.
#include <functional>

#include "engine/scene/Touch.h"

namespace engine {

class TouchListener {
 public:
  std::function<bool(const Touch&)> onBegan;
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;

  bool swallows() const { return swallows_; }
  void setSwallows(bool on) { swallows_ = on; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isRegistered() const { return registered_; }

 private:
  friend class EventDispatcher;
  bool swallows_ = false;
  bool enabled_ = true;
  bool registered_ = false;
};

}  // namespace engine
