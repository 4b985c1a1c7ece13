/*
 * Grades colours through a lookup picture in which red picks the column inside a block of 16, blue
 * picks the block and green picks the row. transform works on 8-bit colours with whole-number
 * levels, while gradeTexel works on 0 .. 1 floats and reads through sample as a filtered texture
 * would. Their blue steps differ, so the two can give different results for one colour. Both need
 * a table that assign has accepted.
 */
#include "game/core/grading/ColorPresetTable.h"

#include <algorithm>
#include <cmath>

namespace vexlo {

namespace {

constexpr int kRowBytes = ColorPresetTable::kWidth * 4;

float lerp(float a, float b, float t) {
  return a * (1.0f - t) + b * t;
}

}  // namespace

bool ColorPresetTable::assign(int width, int height, std::span<const std::uint8_t> rgba) {
  // Cleared before the check, so a rejected picture leaves the table empty instead of keeping the
  // old one.
  pixels_.clear();
  if (width != kWidth || height != kHeight || rgba.size() != static_cast<std::size_t>(kWidth) * kHeight * 4) {
    return false;
  }
  pixels_.assign(rgba.begin(), rgba.end());
  return true;
}

std::array<std::uint8_t, 4> ColorPresetTable::transform(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                                        std::uint8_t a) const {
  // Levels lie 17 apart: 100 is level 5 plus 15/17 of the way to level 6. 255 is level 15 with
  // nothing left over, which is why the last level needs no neighbour.
  const auto level = [](std::uint8_t v) { return v / 17; };
  const auto fraction = [](std::uint8_t v) { return static_cast<float>((v % 17) / 17.0); };
  const int column = level(r) + 16 * level(b);
  const int row = level(g);
  const std::uint8_t* p = pixels_.data() + row * kRowBytes + column * 4;

  // Each channel moves only along its own axis; the neighbour is read only
  // when there is something to interpolate (never past level 15).
  float red = p[0];
  if (const float f = fraction(r); f != 0.0f) {
    red = p[0] + static_cast<float>(p[4] - p[0]) * f;
  }
  float green = p[1];
  if (const float f = fraction(g); f != 0.0f) {
    green = p[1] + static_cast<float>(p[kRowBytes + 1] - p[1]) * f;
  }
  float blue = p[2];
  if (const float f = fraction(b); f != 0.0f) {
    // The next blue level is one block, 16 pixels, to the right.
    blue = p[2] + static_cast<float>(p[16 * 4 + 2] - p[2]) * f;
  }
  // The casts drop the fraction instead of rounding, so 99.9 becomes 99.
  return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue),
          a};
}

void ColorPresetTable::sample(float s, float t, float out[3]) const {
  // Texel centres lie at half positions, so s = 0.5 / kWidth gives x = 0 and reads the first
  // column unmixed. At s = 0, x is -0.5 and both columns clamp to 0, which repeats the edge.
  const float x = s * kWidth - 0.5f;
  const float y = t * kHeight - 0.5f;
  const float x0f = std::floor(x);
  const float y0f = std::floor(y);
  const float fx = x - x0f;
  const float fy = y - y0f;
  const int x0 = std::clamp(static_cast<int>(x0f), 0, kWidth - 1);
  const int x1 = std::clamp(static_cast<int>(x0f) + 1, 0, kWidth - 1);
  // Texture row j counts from the bottom; the picture is stored top row first.
  const int j0 = std::clamp(static_cast<int>(y0f), 0, kHeight - 1);
  const int j1 = std::clamp(static_cast<int>(y0f) + 1, 0, kHeight - 1);
  const std::uint8_t* r0 = pixels_.data() + (kHeight - 1 - j0) * kRowBytes;
  const std::uint8_t* r1 = pixels_.data() + (kHeight - 1 - j1) * kRowBytes;
  for (int c = 0; c < 3; ++c) {
    const float bottom = lerp(r0[x0 * 4 + c] / 255.0f, r0[x1 * 4 + c] / 255.0f, fx);
    const float top = lerp(r1[x0 * 4 + c] / 255.0f, r1[x1 * 4 + c] / 255.0f, fx);
    out[c] = lerp(bottom, top, fy);
  }
}

void ColorPresetTable::gradeTexel(float r, float g, float b, float out[3]) const {
  constexpr float n = static_cast<float>(kSlices);
  constexpr float sliceSize = 1.0f / n;
  constexpr float slicePixelSize = sliceSize / n;
  constexpr float sliceInnerSize = slicePixelSize * (n - 1.0f);
  const float u = r;
  // This flip and the one in sample cancel out: green 0 gives v = 1, the top texture row, which is
  // stored row 0, the same row transform reads.
  const float v = 1.0f - g;
  const float w = b;
  const float slice0 = std::min(std::floor(w * n), n - 1.0f);
  const float slice1 = std::min(slice0 + 1.0f, n - 1.0f);
  // The half-texel inset keeps red between the first and last column centres of its slice. With 16
  // slices it runs from 0.5/256 to 15.5/256, so filtering never mixes in the next slice.
  const float xOffset = slicePixelSize * 0.5f + u * sliceInnerSize;
  float first[3];
  float second[3];
  sample(xOffset + slice0 * sliceSize, v, first);
  sample(xOffset + slice1 * sliceSize, v, second);
  const float wn = w * n;
  // With 16 slices, blue 0.53 gives 8.48: slices 8 and 9, mixed at 0.48. From 15/16 up both slices
  // are the last one, so the blend no longer matters.
  const float blend = wn - std::floor(wn);
  for (int c = 0; c < 3; ++c) out[c] = lerp(first[c], second[c], blend);
}

ColorPresetTable ColorPresetTable::identity() {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = rgba.data() + y * kRowBytes + x * 4;
      // Steps of 17 reach 255 at level 15, so each entry holds the very colour that transform
      // looks up there.
      p[0] = static_cast<std::uint8_t>(17 * (x % 16));
      p[1] = static_cast<std::uint8_t>(17 * y);
      p[2] = static_cast<std::uint8_t>(17 * (x / 16));
      p[3] = 255;
    }
  }
  ColorPresetTable table;
  table.assign(kWidth, kHeight, rgba);
  return table;
}

}  // namespace vexlo
