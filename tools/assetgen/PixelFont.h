#pragma once
// A 3x5 bitmap font (upper case, digits, a little punctuation) for the
// contact sheet and the few words drawn into the art.
#include <string_view>

#include "Image.h"

namespace assetgen {

class PixelFont {
 public:
  static constexpr int kGlyphWidth = 3;
  static constexpr int kGlyphHeight = 5;
  static constexpr int kAdvance = 4;
  // Draws text with its top-left at (x, y); each font pixel becomes scale x scale pixels.
  static void draw(Image& image, int x, int y, std::string_view text, Rgba colour, int scale = 1);
  static int width(std::string_view text, int scale = 1);
};

}  // namespace assetgen
