#pragma once
// An action of fixed duration, driven by its progress t from 0 to 1.
// Composites (sequence, spawn, repeat, easing) drive their parts through
// update(t) directly; the scheduler drives the outermost one through step().
#include <memory>

#include "engine/scene/actions/Action.h"

namespace engine {

class IntervalAction : public Action {
 public:
  explicit IntervalAction(float duration);

  // Frame times summed in floats drift: 60 steps of 1/60 s must end a 1 s
  // action, and 30 must reach its middle. Times this close count as reached.
  static float slack(float duration) { return 1e-5f * (duration > 1.0f ? duration : 1.0f); }

  float duration() const { return duration_; }
  float elapsed() const { return elapsed_; }

  void start(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  // Progress 0..1; called with exactly 1 at the end.
  virtual void update(float t) = 0;

 private:
  float duration_;
  float elapsed_ = 0.0f;
};

using IntervalPtr = std::shared_ptr<IntervalAction>;

}  // namespace engine
