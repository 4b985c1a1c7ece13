#pragma once

#include <memory>
#include <string>

#include "engine/ui/Text.h"

namespace vexlo {

// The game's text widget: a system font, a size, an optional fixed text
// area with horizontal and vertical alignment inside it, a black outline of
// a given width, and glyphs that can be switched to unsmoothed sampling.
class TextVexlo : public engine::Text {
 public:
  static std::shared_ptr<TextVexlo> create(const std::string& text, const std::string& font, float size,
                                           int outlineWidth = 0, engine::Size area = {},
                                           engine::TextHAlign hAlign = engine::TextHAlign::Left,
                                           engine::TextVAlign vAlign = engine::TextVAlign::Top);

  // A black outline `width` pixels wide; 0 removes it.
  void setOutlineWidth(int width) { setOutline(engine::Color4B{0, 0, 0, 255}, width < 0 ? 0 : width); }
  int getOutlineWidth() const { return label().outlineWidth(); }
  void setAliased(bool aliased) { setSmooth(!aliased); }
  bool isAliased() const { return !label().isSmooth(); }
};

}  // namespace vexlo
