#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/core/ColorPresetTable.h"

namespace vexlo {

// Runs the colour-grading program over the whole sprite sheet on the
// processor. Per pixel it computes
//   mix(colourTable(texel), transitionTable(texel), amount), alpha = texel alpha
// with the tables read by ColorPresetTable::gradeTexel, written as 8-bit
// channels rounded to nearest, rows in the sheet's order.
//
// A sheet has few distinct colours, so the sheet is indexed once: every
// regrade grades the distinct colours and then maps the index image. The two
// table lookups of each distinct colour are kept until a table changes, so a
// transition (only the amount moves) costs one mix per distinct colour plus
// the mapping.
class SheetGrader {
 public:
  // Indexes the sheet (RGBA, 4 bytes a pixel). Returns false when the pixel
  // count does not match the size.
  bool setSheet(int width, int height, std::span<const std::uint8_t> rgba);
  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t distinctColours() const { return palette_.size(); }

  // Grades the sheet into out (width * height * 4 bytes). A missing table
  // leaves colours unchanged on its side of the mix. Tables are identified by
  // address: a table must not change while the grader may still use it.
  void grade(const ColorPresetTable* colour, const ColorPresetTable* transition, float amount,
             std::span<std::uint8_t> out);

  // The same result, computed pixel by pixel with no indexing and no caching
  // (the reference the fast path is measured and tested against).
  static void gradeEachPixel(std::span<const std::uint8_t> sheet, const ColorPresetTable* colour,
                             const ColorPresetTable* transition, float amount,
                             std::span<std::uint8_t> out);

 private:
  void lookUp(const ColorPresetTable* table, std::vector<float>& values) const;

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> palette_;  // distinct RGBA colours, bytes in memory order
  std::vector<std::uint16_t> index16_;  // used while the sheet has at most 65536 colours
  std::vector<std::uint32_t> index32_;
  const ColorPresetTable* colourTable_ = nullptr;
  const ColorPresetTable* transitionTable_ = nullptr;
  bool valuesValid_ = false;
  std::vector<float> colourValues_;      // 3 per distinct colour
  std::vector<float> transitionValues_;  // 3 per distinct colour
  std::vector<std::uint32_t> graded_;
};

}  // namespace vexlo
