#pragma once
// Turns the target to an angle (degrees, clockwise), straight from its
// current angle: no wrapping, so it ends exactly on the angle asked for.
#include "engine/scene/Math.h"
#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class RotateTo : public IntervalAction {
 public:
  RotateTo(float duration, float degrees) : IntervalAction(duration), to_(degrees) {}
  void start(Node* target) override;
  void update(float t) override;

 private:
  float from_ = 0.0f;
  float to_;
};

}  // namespace engine
