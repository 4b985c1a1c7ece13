/*
 * Builds a label in one call, setting font, size, area and alignment before the text. No outline
 * is applied here; a caller that wants one calls setOutline() on the result.
 */
#include "game/extensions/LabelVexlo.h"

namespace vexlo {

std::shared_ptr<LabelVexlo> LabelVexlo::createWithSystemFont(const std::string& text, const std::string& font,
                                                             float size, engine::Size dimensions,
                                                             engine::TextHAlign hAlign,
                                                             engine::TextVAlign vAlign) {
  auto label = std::make_shared<LabelVexlo>();
  label->setFontFamily(font);
  label->setFontSize(size);
  label->setDimensions(dimensions);
  label->setHorizontalAlignment(hAlign);
  label->setVerticalAlignment(vAlign);
  label->setText(text);
  return label;
}

}  // namespace vexlo
