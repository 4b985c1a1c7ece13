/*
 * Wraps a label in a widget. The setters here change the label and then call fit(), which copies
 * its new size to the widget, so the widget's rectangle keeps up with what is drawn.
 */
#include "engine/ui/Text.h"

namespace engine {

Text::Text() : label_(Label::create("", "Arial Black", 12)) {
  label_->setAnchorPoint({0, 0});
  addChild(label_);
  fit();
}

std::shared_ptr<Text> Text::create(const std::string& text, const std::string& fontFamily, float fontSize) {
  // Family and size go straight to the label: the setText() below ends in fit(), so one resize
  // covers all three.
  auto t = std::make_shared<Text>();
  t->label_->setFontFamily(fontFamily);
  t->label_->setFontSize(fontSize);
  t->setText(text);
  return t;
}

// The widget is exactly as large as its label, which sits at its origin.
void Text::fit() {
  Widget::setContentSize(label_->contentSize());
}

void Text::setText(const std::string& text) {
  label_->setText(text);
  fit();
}

void Text::setFontFamily(const std::string& family) {
  label_->setFontFamily(family);
  fit();
}

void Text::setFontSize(float size) {
  label_->setFontSize(size);
  fit();
}

void Text::setTextAreaSize(Size size) {
  label_->setDimensions(size);
  fit();
}

void Text::setHorizontalAlignment(TextHAlign h) {
  label_->setHorizontalAlignment(h);
  fit();
}

void Text::setVerticalAlignment(TextVAlign v) {
  label_->setVerticalAlignment(v);
  fit();
}

void Text::setOutline(Color4B color, int width) {
  label_->enableOutline(color, width);
  fit();
}

}  // namespace engine
