#pragma once
// Scales the target to a given x and y scale in a given time.
#include "engine/scene/Math.h"
#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class ScaleTo : public IntervalAction {
 public:
  ScaleTo(float duration, float scale) : ScaleTo(duration, scale, scale) {}
  ScaleTo(float duration, float sx, float sy) : IntervalAction(duration), to_(sx, sy) {}
  void start(Node* target) override;
  void update(float t) override;

 private:
  Vec2 from_;
  Vec2 to_;
};

}  // namespace engine
