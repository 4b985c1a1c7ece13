/*
 * Starts all parts together and derives each one's progress from the shared elapsed time. A part
 * that ends early is finished and stopped at that moment, and running_ keeps it from being updated
 * or stopped again.
 */
#include "engine/scene/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn::Spawn(std::vector<IntervalPtr> actions) : IntervalAction(longest(actions)) {
  std::erase(actions, nullptr);
  actions_ = std::move(actions);
  running_.assign(actions_.size(), false);
}

float Spawn::longest(const std::vector<IntervalPtr>& actions) {
  float most = 0.0f;
  for (const IntervalPtr& a : actions)
    if (a) most = std::max(most, a->duration());
  return most;
}

void Spawn::start(Node* target) {
  IntervalAction::start(target);
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    actions_[i]->start(target);
    running_[i] = true;
  }
}

void Spawn::update(float t) {
  const float now = t * duration();
  for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
    if (!running_[i]) continue;
    IntervalAction& part = *actions_[i];
    // With parts of 1 s and 2 s, t = 0.5 gives now = 1 and ends the first. A zero-length part
    // counts as ended at once, so the division below is not reached with zero.
    const bool ends = t >= 1.0f || now + slack(duration()) >= part.duration();
    part.update(ends ? 1.0f : now / part.duration());
    if (ends) {
      part.stop();
      running_[i] = false;
    }
  }
}

void Spawn::stop() {
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (running_[i]) actions_[i]->stop();
    running_[i] = false;
  }
  IntervalAction::stop();
}

}  // namespace engine
