#pragma once
// Moves the target by an offset in a given time.
#include "engine/scene/Math.h"
#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class MoveBy : public IntervalAction {
 public:
  MoveBy(float duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}
  void start(Node* target) override;
  void update(float t) override;

 private:
  Vec2 from_;
  Vec2 delta_;
};

}  // namespace engine
