#pragma once
// Runs an action over and over until stopped; never done.
#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class RepeatForever : public Action {
 public:
  explicit RepeatForever(IntervalPtr action) : action_(std::move(action)) {}

  void start(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;

 private:
  IntervalPtr action_;
};

}  // namespace engine
