/*
 * Maps overall progress onto rounds of the inner action and finishes each round that has passed
 * before updating the running one, so a long frame skips no round's end.
 */
#include "engine/scene/actions/Repeat.h"

#include <algorithm>

namespace engine {

Repeat::Repeat(IntervalPtr action, unsigned times)
    : IntervalAction(action ? action->duration() * static_cast<float>(times) : 0.0f),
      action_(std::move(action)),
      times_(action_ ? times : 0) {}

void Repeat::start(Node* target) {
  IntervalAction::start(target);
  completed_ = 0;
  running_ = times_ > 0;
  if (running_) action_->start(target);
}

void Repeat::update(float t) {
  if (!running_) return;
  const float rounds = t * static_cast<float>(times_);
  // With 3 times and t = 0.5, rounds is 1.5: the first round is finished and the second gets 0.5.
  while (running_ && target_ &&
         (t >= 1.0f || rounds + slack(static_cast<float>(times_)) >= static_cast<float>(completed_ + 1))) {
    action_->update(1.0f);
    action_->stop();
    ++completed_;
    running_ = completed_ < times_;
    if (running_) action_->start(target_);
  }
  // The slack can end a round slightly early, which would make this difference negative.
  if (running_ && target_) action_->update(std::max(rounds - static_cast<float>(completed_), 0.0f));
}

void Repeat::stop() {
  if (running_) action_->stop();
  running_ = false;
  IntervalAction::stop();
}

}  // namespace engine
