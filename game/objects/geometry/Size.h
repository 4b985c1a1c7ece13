#pragma once
// A width and a height, single precision.
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {

class Size {
 public:
  float width = 0.0f;
  float height = 0.0f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr Size(const Size&) = default;
  // x becomes the width, y the height.
  constexpr Size(const Vec2f& v) : width(v.x), height(v.y) {}
  constexpr Size& operator=(const Size&) = default;
  Size& operator=(const Vec2f& v) {
    width = v.x;
    height = v.y;
    return *this;
  }

  void setSize(float w, float h) {
    width = w;
    height = h;
  }

  Size operator/(float s) const { return {width / s, height / s}; }
  Size operator*(float s) const { return {width * s, height * s}; }
  Size operator+(const Size& s) const { return {width + s.width, height + s.height}; }
  Size operator-(const Size& s) const { return {width - s.width, height - s.height}; }

  // Equal within the single-precision machine epsilon (strictly less).
  bool equals(const Size& s) const;
};

}  // namespace vexlo
