/*
 * Interpolates linearly between the position read at start and the goal; t = 0.5 gives the
 * midpoint.
 */
#include "engine/scene/actions/MoveTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void MoveTo::start(Node* target) {
  IntervalAction::start(target);
  from_ = target->position();
}

void MoveTo::update(float t) {
  target_->setPosition(from_ + (to_ - from_) * t);
}

}  // namespace engine
