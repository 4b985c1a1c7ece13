/*
 * Recolours a sprite sheet by grading each distinct colour once and copying the results out to the
 * pixels. setSheet reduces the sheet to runs of non-transparent pixels, a palette and one palette
 * index per pixel in those runs. grade and gradeInto then share gradePalette, which refreshes the
 * palette's graded colours, and mapInto, which walks runs and indices in step. The mapping skips
 * transparent pixels, so a destination must already hold the wanted values there.
 */
#include "game/core/grading/SheetGrader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace vexlo {

namespace {

// One table's side of the program for a texel; no table = the texel itself.
inline void lookUpTexel(const ColorPresetTable* table, const std::uint8_t* texel, float out[3]) {
  const float r = texel[0] / 255.0f;
  const float g = texel[1] / 255.0f;
  const float b = texel[2] / 255.0f;
  if (table != nullptr && table->valid()) {
    table->gradeTexel(r, g, b, out);
  } else {
    out[0] = r;
    out[1] = g;
    out[2] = b;
  }
}

// An 8-bit colour target stores a channel rounded to nearest.
inline std::uint8_t toByte(float v) {
  // Table lookups may leave 0..1, and clamping first keeps the cast within a byte. 0.5 gives 127.5
  // + 0.5 = 128.
  v = std::clamp(v, 0.0f, 1.0f);
  return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

inline std::uint32_t mixTexel(const float* a, const float* b, float amount, std::uint8_t alpha) {
  // A transparent texel becomes all zero bytes whatever the tables say, so its hidden colour never
  // reaches the output.
  if (alpha == 0) return 0;
  std::uint8_t bytes[4];
  // Amount 0 gives a, 1 gives b. With a = 0.2, b = 1.0 and amount 0.5 the mix is 0.6, stored as
  // 153.
  for (int c = 0; c < 3; ++c) bytes[c] = toByte(a[c] * (1.0f - amount) + b[c] * amount);
  bytes[3] = alpha;
  std::uint32_t packed;
  std::memcpy(&packed, bytes, 4);
  return packed;
}

inline std::uint8_t alphaOf(std::uint32_t packed) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &packed, 4);
  return bytes[3];
}

}  // namespace

bool SheetGrader::setSheet(int width, int height, std::span<const std::uint8_t> rgba) {
  // Cleared before the size check, so a rejected sheet leaves the grader empty and gradeInto
  // refuses to run.
  width_ = height_ = 0;
  palette_.clear();
  spans_.clear();
  index16_.clear();
  index32_.clear();
  output_.clear();
  // The cached lookups are laid out by palette position, so a new palette makes them useless even
  // when the tables stay the same.
  valuesValid_ = false;
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return false;
  }
  width_ = width;
  height_ = height;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<std::uint32_t> index;
  std::unordered_map<std::uint32_t, std::uint32_t> seen;
  std::uint32_t previous = 0;
  std::uint32_t previousIndex = 0;
  bool inSpan = false;
  for (std::size_t i = 0; i < count; ++i) {
    // Alphas 0, 255, 255, 0, 255 give the runs {1, 2} and {4, 1} and three index entries;
    // transparent pixels get no entry.
    if (rgba[i * 4 + 3] == 0) {
      inSpan = false;
      continue;
    }
    if (!inSpan) {
      spans_.push_back({static_cast<std::uint32_t>(i), 0});
      inSpan = true;
    }
    ++spans_.back().length;
    std::uint32_t colour;
    std::memcpy(&colour, rgba.data() + i * 4, 4);
    // Flat areas repeat the colour of the pixel before.
    if (index.empty() || colour != previous) {
      // The next free palette slot is used only if the colour is new; otherwise the slot from its
      // first appearance comes back.
      auto [it, inserted] = seen.try_emplace(colour, static_cast<std::uint32_t>(palette_.size()));
      if (inserted) palette_.push_back(colour);
      previous = colour;
      previousIndex = it->second;
    }
    index.push_back(previousIndex);
  }
  // 65536 colours need indices 0 to 65535, which just fit 16 bits. Only one of the two vectors is
  // filled, and mapInto picks by whether index32_ is empty.
  if (palette_.size() <= 65536) {
    index16_.assign(index.begin(), index.end());
  } else {
    index32_ = std::move(index);
  }
  graded_.resize(palette_.size());
  return true;
}

void SheetGrader::lookUp(const ColorPresetTable* table, std::vector<float>& values) const {
  values.resize(palette_.size() * 3);
  for (std::size_t k = 0; k < palette_.size(); ++k) {
    std::uint8_t texel[4];
    std::memcpy(texel, &palette_[k], 4);
    lookUpTexel(table, texel, values.data() + k * 3);
  }
}

void SheetGrader::gradePalette(const ColorPresetTable* colour, const ColorPresetTable* transition,
                               float amount) {
  // Each side is looked up again only when its table's address changes. The flag forces the first
  // lookup even for a null table, which would otherwise equal the initial null pointer.
  if (!valuesValid_ || colour != colourTable_) {
    lookUp(colour, colourValues_);
    colourTable_ = colour;
  }
  if (!valuesValid_ || transition != transitionTable_) {
    lookUp(transition, transitionValues_);
    transitionTable_ = transition;
  }
  // Set only after both checks, since each of them reads it.
  valuesValid_ = true;

  for (std::size_t k = 0; k < palette_.size(); ++k) {
    graded_[k] = mixTexel(colourValues_.data() + k * 3, transitionValues_.data() + k * 3, amount,
                          alphaOf(palette_[k]));
  }
}

// The index has no entries for transparent pixels, so idx advances by run length while the
// destination position comes from the run's start.
void SheetGrader::mapInto(std::uint32_t* dst) const {
  // Transparent pixels were cleared once and are left alone.
  const std::uint32_t* graded = graded_.data();
  const auto map = [&](const auto* idx) {
    for (const Span& span : spans_) {
      std::uint32_t* d = dst + span.start;
      const std::uint32_t length = span.length;
      for (std::uint32_t k = 0; k < length; ++k) d[k] = graded[idx[k]];
      idx += length;
    }
  };
  if (index32_.empty()) {
    map(index16_.data());
  } else {
    map(index32_.data());
  }
}

std::span<const std::uint8_t> SheetGrader::grade(const ColorPresetTable* colour,
                                                 const ColorPresetTable* transition, float amount) {
  // Made on the first call only: a caller grading into a picture of its own
  // (gradeInto) never needs a second copy of the sheet here.
  if (output_.empty()) output_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  gradePalette(colour, transition, amount);
  mapInto(output_.data());
  return output();
}

bool SheetGrader::gradeInto(const ColorPresetTable* colour, const ColorPresetTable* transition, float amount,
                            std::span<std::uint8_t> out, std::uint8_t* native, int nativePitch,
                            bool nativeSwapRedBlue) {
  if (width_ == 0 || out.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4)
    return false;
  // A pitch shorter than a row would make rows overlap. Both refusals come before anything is
  // written, so the caller can still take another path.
  if (native && nativePitch < width_ * 4) return false;
  gradePalette(colour, transition, amount);
  // The buffer comes from a vector of bytes: 4-byte aligned by the allocator.
  mapInto(reinterpret_cast<std::uint32_t*>(out.data()));
  if (native) {
    const std::uint32_t* graded = graded_.data();
    if (nativeSwapRedBlue) {
      // Swapping the graded palette costs one step per distinct colour instead of one per pixel.
      // graded_ itself keeps its channel order.
      swapped_.resize(graded_.size());
      for (std::size_t k = 0; k < graded_.size(); ++k) {
        const std::uint32_t v = graded_[k];
        // Alpha and green stay while the outer two channels trade places: 0xFF332211 becomes
        // 0xFF112233.
        swapped_[k] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
      }
      graded = swapped_.data();
    }
    mapInto(native, nativePitch, graded);
  }
  return true;
}

void SheetGrader::mapInto(std::uint8_t* dst, int pitch, const std::uint32_t* graded) const {
  // Spans run on across row ends; each piece goes to its own row.
  const auto map = [&](const auto* idx) {
    const auto width = static_cast<std::uint32_t>(width_);
    for (const Span& span : spans_) {
      std::uint32_t at = span.start;
      std::uint32_t left = span.length;
      while (left > 0) {
        const std::uint32_t row = at / width, column = at % width;
        // In a sheet 4 pixels wide, a run starting at 2 with length 5 splits into 2 pixels on row
        // 0 and 3 on row 1.
        const std::uint32_t n = std::min(left, width - column);
        // The pitch counts bytes, so the row offset is added before the cast; the column counts
        // pixels and is added after it.
        auto* d = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::size_t>(row) * pitch) + column;
        for (std::uint32_t k = 0; k < n; ++k) d[k] = graded[idx[k]];
        idx += n;
        at += n;
        left -= n;
      }
    }
  };
  if (index32_.empty()) {
    map(index16_.data());
  } else {
    map(index32_.data());
  }
}

void SheetGrader::gradeEachPixel(std::span<const std::uint8_t> sheet, const ColorPresetTable* colour,
                                 const ColorPresetTable* transition, float amount,
                                 std::span<std::uint8_t> out) {
  // Limits the loop to whole pixels that both buffers hold.
  const std::size_t count = std::min(sheet.size(), out.size()) / 4;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* texel = sheet.data() + i * 4;
    float a[3];
    float b[3];
    lookUpTexel(colour, texel, a);
    lookUpTexel(transition, texel, b);
    const std::uint32_t packed = mixTexel(a, b, amount, texel[3]);
    std::memcpy(out.data() + i * 4, &packed, 4);
  }
}

}  // namespace vexlo
