#pragma once
// A colour of four floats, nominally 0 .. 1 each.
#include "game/objects/geometry/Color4b.h"

namespace vexlo {

class Color4f {
 public:
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color4f() = default;
  constexpr Color4f(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
  // Each component divided by 255.
  constexpr Color4f(const Color4b& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

  void set(float pr, float pg, float pb, float pa) {
    r = pr;
    g = pg;
    b = pb;
    a = pa;
  }

  bool operator==(const Color4f&) const = default;
};

}  // namespace vexlo
