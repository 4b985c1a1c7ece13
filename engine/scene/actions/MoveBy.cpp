/*
 * Each update places the target afresh from its position at start, so rounding errors never pile
 * up.
 */
#include "engine/scene/actions/MoveBy.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void MoveBy::start(Node* target) {
  IntervalAction::start(target);
  from_ = target->position();
}

void MoveBy::update(float t) {
  target_->setPosition(from_ + delta_ * t);
}

}  // namespace engine
