/*
 * Turns overall progress into elapsed time and gives it to the part whose span covers it. A part
 * starts only when its turn comes, so it reads the target as the earlier parts left it.
 */
#include "engine/scene/actions/Sequence.h"

#include <algorithm>

namespace engine {

Sequence::Sequence(std::vector<IntervalPtr> actions) : IntervalAction(total(actions)) {
  std::erase(actions, nullptr);
  actions_ = std::move(actions);
  float begin = 0.0f;
  for (const IntervalPtr& a : actions_) {
    begins_.push_back(begin);
    begin += a->duration();
  }
}

float Sequence::total(const std::vector<IntervalPtr>& actions) {
  float sum = 0.0f;
  for (const IntervalPtr& a : actions)
    if (a) sum += a->duration();
  return sum;
}

void Sequence::start(Node* target) {
  IntervalAction::start(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::update(float t) {
  const float now = t * duration();
  while (current_ < actions_.size() && target_) {
    IntervalAction& part = *actions_[current_];
    if (!currentStarted_) {
      part.start(target_);
      currentStarted_ = true;
    }
    const float end = begins_[current_] + part.duration();
    // Parts of 1 s and 3 s at t = 0.5 give now = 2: the first is finished with exactly 1, then the
    // second gets (2 - 1) / 3.
    if (t >= 1.0f || now + slack(duration()) >= end) {
      part.update(1.0f);
      part.stop();
      ++current_;
      currentStarted_ = false;
      continue;
    }
    part.update(part.duration() > 0.0f ? std::clamp((now - begins_[current_]) / part.duration(), 0.0f, 1.0f)
                                       : 1.0f);
    return;
  }
}

void Sequence::stop() {
  // Parts before current_ were stopped as they ended, and later ones have not been started.
  if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  IntervalAction::stop();
}

}  // namespace engine
