#pragma once
// Hides and shows the target `times` times over the duration; afterwards
// the target's visibility is what it was before.
#include "engine/scene/actions/IntervalAction.h"

namespace engine {

class Blink : public IntervalAction {
 public:
  Blink(float duration, unsigned times) : IntervalAction(duration), times_(times) {}

  void start(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  unsigned times_;
  bool wasVisible_ = true;
};

}  // namespace engine
