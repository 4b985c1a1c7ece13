/*
 * Draws short texts as filled squares from a built-in table of glyph bitmaps. Drawing looks up one
 * character at a time, paints its set bits and moves on by a fixed advance, and the width
 * calculation uses the same advance, so the two must change together.
 */
#include "PixelFont.h"

#include <cctype>

namespace assetgen {
namespace {

// Five rows of three bits each (bit 2 = left column).
struct Glyph {
  char c;
  unsigned char rows[5];
};

// 'A' is 2, 5, 7, 5, 5: binary 010, 101, 111, 101, 101 from the top row down.
constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'.', {0, 0, 0, 0, 2}}, {',', {0, 0, 0, 2, 4}}, {'-', {0, 0, 7, 0, 0}}, {'_', {0, 0, 0, 0, 7}},
    {'/', {1, 1, 2, 4, 4}}, {':', {0, 2, 0, 2, 0}}, {'!', {2, 2, 2, 0, 2}}, {'?', {6, 1, 2, 0, 2}},
    {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {'$', {3, 6, 2, 3, 6}}, {'+', {0, 2, 7, 2, 0}},
    {'=', {0, 7, 0, 7, 0}}, {'\'', {2, 2, 0, 0, 0}}, {'%', {5, 1, 2, 4, 5}}, {'#', {5, 7, 5, 7, 5}},
};

const Glyph* find(char c) {
  // Lower case shares the upper case glyphs. The cast to unsigned char is needed because toupper
  // is undefined for negative values.
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& g : kGlyphs)
    if (g.c == u) return &g;
  return nullptr;
}

}  // namespace

void PixelFont::draw(Image& image, int x, int y, std::string_view text, Rgba colour, int scale) {
  int cx = x;
  for (char c : text) {
    if (const Glyph* g = find(c)) {
      for (int row = 0; row < kGlyphHeight; ++row)
        for (int col = 0; col < kGlyphWidth; ++col)
          if (g->rows[row] & (4 >> col)) image.fillRect(cx + col * scale, y + row * scale, scale, scale, colour);
    }
    // A character without a glyph, such as a space, still moves the pen and so leaves a gap.
    cx += kAdvance * scale;
  }
}

int PixelFont::width(std::string_view text, int scale) {
  // The last character's blank column is not counted: two characters at scale 2 give (2 * 4 - 1) *
  // 2 = 14. Empty text is handled apart, as the formula would give a negative width.
  return text.empty() ? 0 : (static_cast<int>(text.size()) * kAdvance - 1) * scale;
}

}  // namespace assetgen
