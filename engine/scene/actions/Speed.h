#pragma once
// Runs an action faster or slower; the rate can change while it runs.
#include "engine/scene/actions/Action.h"

namespace engine {

class Speed : public Action {
 public:
  Speed(ActionPtr action, float rate) : action_(std::move(action)), rate_(rate) {}

  float rate() const { return rate_; }
  void setRate(float rate) { rate_ = rate; }
  Action* inner() const { return action_.get(); }

  void start(Node* target) override {
    Action::start(target);
    if (action_) action_->start(target);
  }
  void step(float dt) override {
    if (action_) action_->step(dt * rate_);
  }
  bool isDone() const override { return !action_ || action_->isDone(); }
  void stop() override {
    if (action_) action_->stop();
    Action::stop();
  }

 private:
  ActionPtr action_;
  float rate_;
};

}  // namespace engine
