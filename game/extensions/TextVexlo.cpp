/*
 * Builds a text widget in one call, with the text set last. The outline goes through
 * setOutlineWidth(), so a negative width counts as 0, which is also the default.
 */
#include "game/extensions/TextVexlo.h"

namespace vexlo {

std::shared_ptr<TextVexlo> TextVexlo::create(const std::string& text, const std::string& font, float size,
                                             int outlineWidth, engine::Size area, engine::TextHAlign hAlign,
                                             engine::TextVAlign vAlign) {
  auto widget = std::make_shared<TextVexlo>();
  widget->setFontFamily(font);
  widget->setFontSize(size);
  widget->setTextAreaSize(area);
  widget->setHorizontalAlignment(hAlign);
  widget->setVerticalAlignment(vAlign);
  widget->setOutlineWidth(outlineWidth);
  widget->setText(text);
  return widget;
}

}  // namespace vexlo
