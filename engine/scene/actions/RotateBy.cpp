/*
 * Adds the same share of the angle to both skew rotations, each from its own start value, so a
 * difference between them survives the turn.
 */
#include "engine/scene/actions/RotateBy.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void RotateBy::start(Node* target) {
  IntervalAction::start(target);
  fromX_ = target->rotationSkewX();
  fromY_ = target->rotationSkewY();
}

void RotateBy::update(float t) {
  target_->setRotationSkewX(fromX_ + delta_ * t);
  target_->setRotationSkewY(fromY_ + delta_ * t);
}

}  // namespace engine
