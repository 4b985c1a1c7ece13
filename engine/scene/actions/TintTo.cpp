/*
 * Interpolates each colour channel on its own from its value at start and rounds to nearest: 200
 * to 100 at t = 0.25 gives 175.
 */
#include "engine/scene/actions/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void TintTo::start(Node* target) {
  IntervalAction::start(target);
  from_ = target->color();
}

void TintTo::update(float t) {
  auto mix = [t](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (float(b) - float(a)) * t));
  };
  target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

}  // namespace engine
