#pragma once
// The game's 2D vector: single precision, x to the right, y up.
#include "engine/scene/Math.h"

namespace vexlo {

class Vec2f {
 public:
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2f() = default;
  constexpr Vec2f(float px, float py) : x(px), y(py) {}
  // The vector from p1 to p2.
  constexpr Vec2f(const Vec2f& p1, const Vec2f& p2) : x(p2.x - p1.x), y(p2.y - p1.y) {}
  constexpr Vec2f(const Vec2f&) = default;
  constexpr Vec2f& operator=(const Vec2f&) = default;

  void set(float px, float py) {
    x = px;
    y = py;
  }
  void set(const Vec2f& v) {
    x = v.x;
    y = v.y;
  }
  void set(const Vec2f& p1, const Vec2f& p2) {
    x = p2.x - p1.x;
    y = p2.y - p1.y;
  }

  void add(const Vec2f& v) {
    x += v.x;
    y += v.y;
  }
  void subtract(const Vec2f& v) {
    x -= v.x;
    y -= v.y;
  }
  // Component-wise product.
  void scale(const Vec2f& v) {
    x *= v.x;
    y *= v.y;
  }
  void negate() {
    x = -x;
    y = -y;
  }
  // Leaves unit vectors and vectors too short to scale safely unchanged.
  void normalize();
  Vec2f getNormalized() const;

  float length() const;
  float lengthSquared() const { return x * x + y * y; }
  float distance(const Vec2f& v) const;
  float distanceSquared(const Vec2f& v) const;
  float dot(const Vec2f& v) const { return x * v.x + y * v.y; }
  static float dot(const Vec2f& p, const Vec2f& q) { return p.dot(q); }
  // Unsigned angle between the vectors, in [0, pi].
  static float angle(const Vec2f& p, const Vec2f& q);

  void clamp(const Vec2f& min, const Vec2f& max);
  // Turns about point by angle radians, counter-clockwise (computed in double).
  void rotate(const Vec2f& point, float angle);
  // Moves towards target by elapsedTime / (elapsedTime + responseTime).
  void smooth(const Vec2f& target, float elapsedTime, float responseTime);

  Vec2f operator+(const Vec2f& v) const { return {x + v.x, y + v.y}; }
  Vec2f operator-(const Vec2f& v) const { return {x - v.x, y - v.y}; }
  Vec2f operator-() const { return {-x, -y}; }
  Vec2f operator*(float s) const { return {x * s, y * s}; }
  Vec2f operator/(float s) const { return {x / s, y / s}; }
  Vec2f& operator+=(const Vec2f& v) {
    add(v);
    return *this;
  }
  Vec2f& operator-=(const Vec2f& v) {
    subtract(v);
    return *this;
  }
  Vec2f& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }

  bool operator==(const Vec2f& v) const { return x == v.x && y == v.y; }
  bool operator!=(const Vec2f& v) const { return !(*this == v); }
  // Lexicographic: x first, y only when the x values are equal.
  bool operator<(const Vec2f& v) const { return x < v.x || (x == v.x && y < v.y); }
};

inline Vec2f operator*(float s, const Vec2f& v) {
  return v * s;
}

// The same point as the engine's type, for engine calls.
inline engine::Vec2 vv(const Vec2f& v) {
  return {v.x, v.y};
}

}  // namespace vexlo
