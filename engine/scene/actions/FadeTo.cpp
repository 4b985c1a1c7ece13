/*
 * Blends in float from the opacity read at start, so start() must come before update(); rounding
 * turns 255 to 0 at half time into 128.
 */
#include "engine/scene/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void FadeTo::start(Node* target) {
  IntervalAction::start(target);
  from_ = target->opacity();
}

void FadeTo::update(float t) {
  target_->setOpacity(static_cast<std::uint8_t>(std::lround(from_ + (to_ - from_) * t)));
}

}  // namespace engine
