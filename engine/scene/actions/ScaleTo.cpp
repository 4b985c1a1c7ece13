/*
 * Interpolates the x and y scales separately from their values at start, so an uneven scale can
 * end even.
 */
#include "engine/scene/actions/ScaleTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void ScaleTo::start(Node* target) {
  IntervalAction::start(target);
  from_ = {target->scaleX(), target->scaleY()};
}

void ScaleTo::update(float t) {
  const Vec2 s = from_ + (to_ - from_) * t;
  target_->setScale(s.x, s.y);
}

}  // namespace engine
