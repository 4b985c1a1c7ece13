/*
 * The vector operations that need a root, an angle or a branch; the in-place ones change only
 * their own vector.
 */
#include "game/objects/geometry/Vec2f.h"

#include <cmath>
#include "engine/base/PortableMath.h"

namespace vexlo {

void Vec2f::normalize() {
  float n = x * x + y * y;
  if (n == 1.0f) return;
  n = std::sqrt(n);
  if (n < 2.0e-37f) return;
  n = 1.0f / n;
  x *= n;
  y *= n;
}

Vec2f Vec2f::getNormalized() const {
  Vec2f v(*this);
  v.normalize();
  return v;
}

float Vec2f::length() const {
  return std::sqrt(x * x + y * y);
}

float Vec2f::distance(const Vec2f& v) const {
  return std::sqrt(distanceSquared(v));
}

float Vec2f::distanceSquared(const Vec2f& v) const {
  const float dx = v.x - x;
  const float dy = v.y - y;
  return dx * dx + dy * dy;
}

float Vec2f::angle(const Vec2f& p, const Vec2f& q) {
  // The tiny term keeps the first argument above zero, so a zero vector gives pi/2 instead of the
  // undefined atan2(0, 0).
  return engine::pmath::atan2(std::fabs(p.x * q.y - p.y * q.x) + 1.0e-37f, dot(p, q));
}

void Vec2f::clamp(const Vec2f& min, const Vec2f& max) {
  // The upper bound is applied last on each axis, so it wins if min exceeds max.
  if (x < min.x) x = min.x;
  if (x > max.x) x = max.x;
  if (y < min.y) y = min.y;
  if (y > max.y) y = max.y;
}

void Vec2f::rotate(const Vec2f& point, float angle) {
  const double s = engine::pmath::sin(static_cast<double>(angle));
  const double k = engine::pmath::cos(static_cast<double>(angle));
  // The offset from the pivot is a float like the rest; only the turn is in double.
  const float dx = x - point.x;
  const float dy = y - point.y;
  x = static_cast<float>(dx * k - dy * s + point.x);
  y = static_cast<float>(dy * k + dx * s + point.y);
}

void Vec2f::smooth(const Vec2f& target, float elapsedTime, float responseTime) {
  // With 0.1 elapsed and a response time of 0.3 the step is a quarter of the way. The test also
  // avoids 0/0 when both times are zero.
  if (elapsedTime > 0.0f) *this += (target - *this) * (elapsedTime / (elapsedTime + responseTime));
}

}  // namespace vexlo
