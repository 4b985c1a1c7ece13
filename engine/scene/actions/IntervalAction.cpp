/*
 * Turns elapsed time into progress from 0 to 1 for update(), which subclasses implement; start()
 * rewinds the clock.
 */
#include "engine/scene/actions/IntervalAction.h"

#include <algorithm>

namespace engine {

IntervalAction::IntervalAction(float duration) : duration_(std::max(duration, 0.0f)) {}

void IntervalAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0.0f;
}

void IntervalAction::step(float dt) {
  elapsed_ += dt;
  // Checking for the end first makes the final update exactly 1, even when elapsed time falls just
  // short.
  update(isDone() ? 1.0f : std::clamp(elapsed_ / duration_, 0.0f, 1.0f));
}

bool IntervalAction::isDone() const {
  return elapsed_ + slack(duration_) >= duration_;
}

}  // namespace engine
