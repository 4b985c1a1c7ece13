#pragma once
// Reshapes an action's progress: in = slow start (t^rate), out = slow end
// (t^(1/rate)), in-out = slow at both ends.
#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class Ease : public IntervalAction {
 public:
  enum class Kind { In, Out, InOut };

  Ease(Kind kind, float rate, IntervalPtr action);
  static float shape(Kind kind, float rate, float t);

  void start(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  Kind kind_;
  float rate_;
  IntervalPtr action_;
};

}  // namespace engine
