#pragma once

#include <memory>
#include <string>

#include "engine/render/Label.h"

namespace vexlo {

// The game's label: a system font by family name, a size, an optional fixed
// text area, horizontal and vertical alignment, and a black outline of a
// given width. Its glyphs can be switched to unsmoothed sampling.
class LabelVexlo : public engine::Label {
 public:
  static std::shared_ptr<LabelVexlo> createWithSystemFont(
      const std::string& text, const std::string& font, float size, engine::Size dimensions = {},
      engine::TextHAlign hAlign = engine::TextHAlign::Left,
      engine::TextVAlign vAlign = engine::TextVAlign::Top);

  // A black outline `width` pixels wide; 0 removes it.
  void setOutline(int width) { enableOutline(engine::Color4B{0, 0, 0, 255}, width); }
  // Nearest-neighbour glyphs (crisp when the label is scaled).
  void setAliased(bool aliased) { setSmooth(!aliased); }
  bool isAliased() const { return !isSmooth(); }
};

}  // namespace vexlo
