#pragma once
// Calls a function once, when reached (an instant step of a sequence).
#include <functional>

#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class CallFunction : public IntervalAction {
 public:
  explicit CallFunction(std::function<void()> fn) : IntervalAction(0.0f), fn_(std::move(fn)) {}
  void start(Node* target) override {
    IntervalAction::start(target);
    called_ = false;
  }
  void update(float) override {
    if (called_) return;
    called_ = true;
    if (fn_) fn_();
  }

 private:
  std::function<void()> fn_;
  bool called_ = false;
};

}  // namespace engine
