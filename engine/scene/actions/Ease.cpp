/*
 * Wraps an interval action, taking over its duration and its start and stop. Only update() is
 * forwarded, with reshaped progress; the inner action's step() is not called, so its own clock
 * stays at zero. Without an inner action the ease has no duration and does nothing.
 */
#include "engine/scene/actions/Ease.h"

#include <cmath>

namespace engine {

Ease::Ease(Kind kind, float rate, IntervalPtr action)
    : IntervalAction(action ? action->duration() : 0.0f),
      kind_(kind),
      rate_(rate),
      action_(std::move(action)) {}

float Ease::shape(Kind kind, float rate, float t) {
  // Both ends are exact, whatever the rate.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (kind) {
    case Kind::In:
      return std::pow(t, rate);
    case Kind::Out:
      return std::pow(t, 1.0f / rate);
    case Kind::InOut:
      t *= 2.0f;
      // The halves mirror each other and meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t =
      // 0.75 gives 0.875.
      return t < 1.0f ? 0.5f * std::pow(t, rate) : 1.0f - 0.5f * std::pow(2.0f - t, rate);
  }
  return t;
}

void Ease::start(Node* target) {
  IntervalAction::start(target);
  if (action_) action_->start(target);
}

void Ease::update(float t) {
  if (action_ && target_) action_->update(shape(kind_, rate_, t));
}

void Ease::stop() {
  if (action_) action_->stop();
  IntervalAction::stop();
}

}  // namespace engine
