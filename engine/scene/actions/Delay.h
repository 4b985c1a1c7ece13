#pragma once
// Waits; a pause between the steps of a sequence.
#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class Delay : public IntervalAction {
 public:
  explicit Delay(float duration) : IntervalAction(duration) {}
  void update(float) override {}
};

}  // namespace engine
