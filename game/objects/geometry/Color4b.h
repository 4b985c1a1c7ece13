#pragma once
// A colour of four bytes, 0 .. 255 each.
#include <cstdint>

namespace vexlo {

class Color4f;

class Color4b {
 public:
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color4b() = default;
  constexpr Color4b(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa)
      : r(pr), g(pg), b(pb), a(pa) {}
  // Each component times 255, truncated toward zero (0.999 gives 254).
  Color4b(const Color4f& c);

  void set(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa) {
    r = pr;
    g = pg;
    b = pb;
    a = pa;
  }

  bool operator==(const Color4b&) const = default;
};

}  // namespace vexlo
