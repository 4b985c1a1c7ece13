#include "game/objects/geometry/Color4b.h"

#include "game/objects/geometry/Color4f.h"

namespace vexlo {

namespace {
// Truncation as the conversion is defined; values outside 0 .. 1 are held to
// the byte range instead of wrapping (a float-to-byte overflow is undefined).
std::uint8_t toByte(float v) {
  const float scaled = v * 255.0f;
  if (!(scaled > 0.0f)) return 0;  // also NaN
  if (scaled >= 255.0f) return 255;
  return static_cast<std::uint8_t>(static_cast<int>(scaled));
}
}  // namespace

Color4b::Color4b(const Color4f& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

}  // namespace vexlo
