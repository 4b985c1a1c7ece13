#pragma once
// Turns the target by an angle (degrees, clockwise) in a given time.
#include "engine/scene/Math.h"
#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class RotateBy : public IntervalAction {
 public:
  RotateBy(float duration, float degrees) : IntervalAction(duration), delta_(degrees) {}
  void start(Node* target) override;
  void update(float t) override;

 private:
  float fromX_ = 0.0f;
  float fromY_ = 0.0f;
  float delta_;
};

}  // namespace engine
