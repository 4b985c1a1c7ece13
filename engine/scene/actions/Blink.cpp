#include "engine/scene/actions/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void Blink::start(Node* target) {
  IntervalAction::start(target);
  wasVisible_ = target->isVisible();
}

void Blink::update(float t) {
  if (times_ == 0 || !target_) return;
  if (t >= 1.0f) {
    target_->setVisible(wasVisible_);
    return;
  }
  // Each blink: hidden for the first half of its slice, shown for the second.
  const float slice = 1.0f / static_cast<float>(times_);
  target_->setVisible(std::fmod(t, slice) >= slice * 0.5f);
}

void Blink::stop() {
  if (target_) target_->setVisible(wasVisible_);
  IntervalAction::stop();
}

}  // namespace engine
