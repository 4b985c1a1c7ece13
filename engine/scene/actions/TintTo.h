#pragma once
// Changes the target's colour to a value in a given time.
#include "engine/scene/Math.h"
#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class TintTo : public IntervalAction {
 public:
  TintTo(float duration, Color3B color) : IntervalAction(duration), to_(color) {}
  void start(Node* target) override;
  void update(float t) override;

 private:
  Color3B from_;
  Color3B to_;
};

}  // namespace engine
