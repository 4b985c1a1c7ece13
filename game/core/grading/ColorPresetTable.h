#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vexlo {

// One colour preset's lookup table as read back into memory: 256 x 16 RGBA
// pixels, rows from the top of the picture down. Slice k (16 pixels wide,
// left to right) holds blue level k; inside a slice the column is the red
// level and the row the green level (top row = level 0).
//
// Two readings of the same table exist, and they differ on purpose:
// - transform(): the processor-side lookup used to tint labels, rectangles
//   and gradients; an identity table gives back every colour unchanged.
// - gradeTexel(): what the grading program computes for a pixel of the
//   sheet, bilinear samples of the table texture (clamped to its edges) with
//   the slice arithmetic of a 16-slice strip. Its rows are addressed by
//   1 - green over the full height and the blue slices by floor(blue * 16), so
//   green and blue come out slightly stretched against the processor-side
//   reading; the sheet is graded exactly this way so it matches the tables
//   as they were authored for it.
class ColorPresetTable {
 public:
  static constexpr int kWidth = 256;
  static constexpr int kHeight = 16;
  static constexpr int kSlices = 16;

  // Takes a copy of the picture; false (and an empty table) when the size is
  // not 256 x 16 or the pixel count does not match.
  bool assign(int width, int height, std::span<const std::uint8_t> rgba);
  bool valid() const { return !pixels_.empty(); }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Processor-side grading of one colour; alpha passes unchanged.
  std::array<std::uint8_t, 4> transform(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) const;

  // The grading program's lookup of a texel (channels 0..1) in this table;
  // writes red, green and blue (0..1, unclamped).
  void gradeTexel(float r, float g, float b, float out[3]) const;

  // The identity table: slice k, column x, row y holds (17x, 17y, 17k).
  static ColorPresetTable identity();

 private:
  // Bilinear sample at texture coordinates (s, t), both 0..1 over the whole
  // table, t = 0 at the bottom row as a texture of a render target stores it.
  void sample(float s, float t, float out[3]) const;

  std::vector<std::uint8_t> pixels_;
};

}  // namespace vexlo
