#pragma once
// Moves the target to a position in a given time.
#include "engine/scene/Math.h"
#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class MoveTo : public IntervalAction {
 public:
  MoveTo(float duration, Vec2 to) : IntervalAction(duration), to_(to) {}
  void start(Node* target) override;
  void update(float t) override;

 private:
  Vec2 from_;
  Vec2 to_;
};

}  // namespace engine
