#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/core/grading/ColorPresetTable.h"

namespace vexlo {

// Runs the colour-grading program over the whole sprite sheet on the
// processor. Per pixel it computes
//   mix(colourTable(texel), transitionTable(texel), amount), alpha = texel alpha
// with the tables read by ColorPresetTable::gradeTexel, written as 8-bit
// channels rounded to nearest, rows in the sheet's order. Fully transparent
// pixels stay (0, 0, 0, 0): drawing the program's output over the cleared
// target leaves them as the target was. Translucent pixels are written, not
// blended over the previous regrade, so they do not drift from one regrade
// to the next.
//
// A sheet has few distinct colours, so the sheet is indexed once: every
// regrade grades the distinct colours and then maps them onto the pixels.
// The two table lookups of each distinct colour are kept until a table
// changes, so a transition (only the amount moves) costs one mix per distinct
// colour plus the mapping. A packed sheet is mostly empty space: the mapping
// walks only the stretches of pixels that are not fully transparent (cleared
// once, never written again).
class SheetGrader {
 public:
  // Indexes the sheet (RGBA, 4 bytes a pixel). Returns false when the pixel
  // count does not match the size.
  bool setSheet(int width, int height, std::span<const std::uint8_t> rgba);
  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t distinctColours() const { return palette_.size(); }
  // The pixels a regrade writes: those that are not fully transparent.
  std::size_t mappedPixels() const { return index16_.empty() ? index32_.size() : index16_.size(); }

  // Grades the sheet and returns the graded pixels (width * height * 4
  // bytes, valid until the next call). A missing table leaves colours
  // unchanged on its side of the mix. Tables are identified by address: a
  // table must not change while the grader may still use it.
  std::span<const std::uint8_t> grade(const ColorPresetTable* colour, const ColorPresetTable* transition,
                                      float amount);
  // The same into `out` (width * height * 4 bytes) that already holds an
  // earlier result of grade(), or zeros: only the pixels that are not fully
  // transparent are written. False (nothing written) when the size does not match.
  // With `native` set, the same pixels also go to a second picture of the
  // same size with `nativePitch` bytes a row, optionally with red and blue
  // swapped (a texture's own memory in ARGB8888).
  bool gradeInto(const ColorPresetTable* colour, const ColorPresetTable* transition, float amount,
                 std::span<std::uint8_t> out, std::uint8_t* native = nullptr, int nativePitch = 0,
                 bool nativeSwapRedBlue = false);
  std::span<const std::uint8_t> output() const {
    return {reinterpret_cast<const std::uint8_t*>(output_.data()), output_.size() * 4};
  }

  // The same result, computed pixel by pixel with no indexing and no caching
  // (the reference the fast path is measured and tested against).
  static void gradeEachPixel(std::span<const std::uint8_t> sheet, const ColorPresetTable* colour,
                             const ColorPresetTable* transition, float amount, std::span<std::uint8_t> out);

 private:
  // A stretch of pixels that are not fully transparent; their colour indices
  // follow one another in the index list.
  struct Span {
    std::uint32_t start;  // first pixel
    std::uint32_t length;
  };

  void lookUp(const ColorPresetTable* table, std::vector<float>& values) const;
  void gradePalette(const ColorPresetTable* colour, const ColorPresetTable* transition, float amount);
  void mapInto(std::uint32_t* dst) const;
  void mapInto(std::uint8_t* dst, int pitch, const std::uint32_t* graded) const;

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> palette_;  // distinct RGBA colours, bytes in memory order
  // The index image of the spans: 16-bit while the sheet has at most 65536
  // colours, else 32-bit.
  std::vector<Span> spans_;
  std::vector<std::uint16_t> index16_;
  std::vector<std::uint32_t> index32_;
  const ColorPresetTable* colourTable_ = nullptr;
  const ColorPresetTable* transitionTable_ = nullptr;
  bool valuesValid_ = false;
  std::vector<float> colourValues_;      // 3 per distinct colour
  std::vector<float> transitionValues_;  // 3 per distinct colour
  std::vector<std::uint32_t> graded_;
  std::vector<std::uint32_t> swapped_;  // graded_ with red and blue swapped
  std::vector<std::uint32_t> output_;   // one RGBA pixel each, bytes in memory order
};

}  // namespace vexlo
