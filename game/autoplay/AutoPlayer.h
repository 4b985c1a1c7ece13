#pragma once
// The autoplay bot: plays a whole run through the touches a player makes.
#include <functional>
#include <memory>

#include "engine/platform/InputScript.h"

namespace autoplay {

class RunMonitor;

class AutoPlayer {
 public:
  using Send = std::function<void(const engine::InputEvent&)>;
  AutoPlayer(RunMonitor& monitor, Send send);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  bool finished() const { return finished_; }
  bool stuck() const { return stuck_; }

 private:
  void update(float dt);

  RunMonitor& monitor_;
  Send send_;
  std::shared_ptr<void> frameToken_;
  bool finished_ = false;
  bool stuck_ = false;
};

}  // namespace autoplay
