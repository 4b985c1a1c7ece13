#include "engine/scene/actions/IntervalAction.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times summed in floats drift; 60 steps of 1/60 s must end a 1 s action.
constexpr float kEndSlack = 1e-5f;
}  // namespace

IntervalAction::IntervalAction(float duration) : duration_(std::max(duration, 0.0f)) {}

void IntervalAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0.0f;
}

void IntervalAction::step(float dt) {
  elapsed_ += dt;
  update(isDone() ? 1.0f : std::clamp(elapsed_ / duration_, 0.0f, 1.0f));
}

bool IntervalAction::isDone() const { return elapsed_ + kEndSlack * std::max(duration_, 1.0f) >= duration_; }

}  // namespace engine
