/*
 * Each factory allocates a new action and returns it as a shared pointer, mostly typed IntervalPtr
 * so that results nest in one another. The wrapping factories take their inner actions by value
 * and pass them on to the wrapper, which drives them. An action stores a single target and its own
 * progress, so one object must not run on two nodes at the same time; build a new one for each
 * node. Durations are in the unit of the scheduler's dt, and negative ones count as zero.
 */
#pragma once
// Every action, with short factory functions for building them inline:
//   node->startAction(actions::sequence(actions::delay(0.7f),
//                                       actions::easeOut(4.0f, actions::moveTo(0.3f, {120, 90}))));
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/actions/Blink.h"
#include "engine/scene/actions/CallFunction.h"
#include "engine/scene/actions/Delay.h"
#include "engine/scene/actions/Ease.h"
#include "engine/scene/actions/FadeTo.h"
#include "engine/scene/actions/FrameAnimation.h"
#include "engine/scene/actions/MoveBy.h"
#include "engine/scene/actions/MoveTo.h"
#include "engine/scene/actions/Repeat.h"
#include "engine/scene/actions/RepeatForever.h"
#include "engine/scene/actions/RotateBy.h"
#include "engine/scene/actions/RotateTo.h"
#include "engine/scene/actions/ScaleTo.h"
#include "engine/scene/actions/Sequence.h"
#include "engine/scene/actions/Spawn.h"
#include "engine/scene/actions/Speed.h"
#include "engine/scene/actions/TintTo.h"

namespace engine::actions {

inline IntervalPtr moveTo(float d, Vec2 to) {
  return std::make_shared<MoveTo>(d, to);
}
inline IntervalPtr moveBy(float d, Vec2 delta) {
  return std::make_shared<MoveBy>(d, delta);
}
inline IntervalPtr scaleTo(float d, float s) {
  return std::make_shared<ScaleTo>(d, s);
}
inline IntervalPtr scaleTo(float d, float sx, float sy) {
  return std::make_shared<ScaleTo>(d, sx, sy);
}
inline IntervalPtr rotateTo(float d, float degrees) {
  return std::make_shared<RotateTo>(d, degrees);
}
inline IntervalPtr rotateBy(float d, float degrees) {
  return std::make_shared<RotateBy>(d, degrees);
}
inline IntervalPtr fadeTo(float d, std::uint8_t opacity) {
  return std::make_shared<FadeTo>(d, opacity);
}
// Fades from whatever opacity the target has at the start, so a node that is already opaque shows
// no change; set its opacity to 0 first for a full fade.
inline IntervalPtr fadeIn(float d) {
  return FadeTo::in(d);
}
inline IntervalPtr fadeOut(float d) {
  return FadeTo::out(d);
}
inline IntervalPtr tintTo(float d, Color3B c) {
  return std::make_shared<TintTo>(d, c);
}
inline IntervalPtr delay(float d) {
  return std::make_shared<Delay>(d);
}
// Takes no time and runs the function once per start; an empty function is allowed.
inline IntervalPtr call(std::function<void()> fn) {
  return std::make_shared<CallFunction>(std::move(fn));
}
// With d = 2 and times = 4 each blink lasts 0.5 s: hidden for 0.25 s, then shown for 0.25 s.
inline IntervalPtr blink(float d, unsigned times) {
  return std::make_shared<Blink>(d, times);
}
inline IntervalPtr repeat(IntervalPtr a, unsigned times) {
  return std::make_shared<Repeat>(std::move(a), times);
}
// Returns an ActionPtr, which does not convert to IntervalPtr, so an endless action cannot be put
// into a sequence, spawn, repeat or ease.
inline ActionPtr forever(IntervalPtr a) {
  return std::make_shared<RepeatForever>(std::move(a));
}
// Keeps the concrete type, so a caller can reach the members of Speed without a cast.
inline std::shared_ptr<Speed> speed(ActionPtr a, float rate) {
  return std::make_shared<Speed>(std::move(a), rate);
}
// A rate of 1 leaves the progress linear, and larger rates make the start slower.
inline IntervalPtr easeIn(float rate, IntervalPtr a) {
  return std::make_shared<Ease>(Ease::Kind::In, rate, std::move(a));
}
inline IntervalPtr easeOut(float rate, IntervalPtr a) {
  return std::make_shared<Ease>(Ease::Kind::Out, rate, std::move(a));
}
inline IntervalPtr easeInOut(float rate, IntervalPtr a) {
  return std::make_shared<Ease>(Ease::Kind::InOut, rate, std::move(a));
}

// Parts run in argument order, and each must convert to IntervalPtr.
template <typename... Parts>
IntervalPtr sequence(Parts... parts) {
  return std::make_shared<Sequence>(std::vector<IntervalPtr>{std::move(parts)...});
}
template <typename... Parts>
IntervalPtr spawn(Parts... parts) {
  return std::make_shared<Spawn>(std::vector<IntervalPtr>{std::move(parts)...});
}

}  // namespace engine::actions
