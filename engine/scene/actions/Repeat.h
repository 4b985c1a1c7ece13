#pragma once
// Runs an action a number of times in a row.
#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class Repeat : public IntervalAction {
 public:
  Repeat(IntervalPtr action, unsigned times);

  void start(Node* target) override;
  void update(float t) override;
  void stop() override;
  unsigned completed() const { return completed_; }

 private:
  IntervalPtr action_;
  unsigned times_;
  unsigned completed_ = 0;
  bool running_ = false;
};

}  // namespace engine
