/*
 * Interpolates from the rotation read at start to the goal: 350 to 10 passes back through 180.
 */
#include "engine/scene/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void RotateTo::start(Node* target) {
  IntervalAction::start(target);
  from_ = target->rotation();
}

void RotateTo::update(float t) {
  target_->setRotation(from_ + (to_ - from_) * t);
}

}  // namespace engine
