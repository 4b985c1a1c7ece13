#include "engine/scene/actions/RepeatForever.h"

namespace engine {

void RepeatForever::start(Node* target) {
  Action::start(target);
  if (action_) action_->start(target);
}

void RepeatForever::step(float dt) {
  if (!action_ || !target_) return;
  action_->step(dt);
  if (!target_ || !action_->isDone()) return;
  // Carry the time past the end into the next round, so the rhythm holds.
  const float over = action_->elapsed() - action_->duration();
  action_->stop();
  action_->start(target_);
  if (over > 0.0f && action_->duration() > 0.0f) action_->step(over);
}

void RepeatForever::stop() {
  if (action_ && target_) action_->stop();
  Action::stop();
}

}  // namespace engine
