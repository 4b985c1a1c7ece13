#pragma once
// A label as a widget: font, size, an optional fixed area with alignment
// inside it, an outline. Its content size is the text's, or the fixed area.
#include <memory>
#include <string>

#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace engine {

class Text : public Widget {
 public:
  Text();
  static std::shared_ptr<Text> create(const std::string& text = {},
                                      const std::string& fontFamily = "Arial Black", float fontSize = 12);

  void setText(const std::string& text);
  const std::string& text() const { return label_->text(); }
  void setFontFamily(const std::string& family);
  const std::string& fontFamily() const { return label_->fontFamily(); }
  void setFontSize(float size);
  float fontSize() const { return label_->fontSize(); }
  // A fixed area: the text wraps at its width and is aligned inside it.
  // (0, 0) = as large as the text.
  void setTextAreaSize(Size size);
  Size textAreaSize() const { return label_->dimensions(); }
  void setHorizontalAlignment(TextHAlign h);
  void setVerticalAlignment(TextVAlign v);
  TextHAlign horizontalAlignment() const { return label_->horizontalAlignment(); }
  TextVAlign verticalAlignment() const { return label_->verticalAlignment(); }
  void setOutline(Color4B color, int width);
  void setTextColor(Color3B color) { label_->setColor(color); }
  Color3B textColor() const { return label_->color(); }
  void setSmooth(bool smooth) { label_->setSmooth(smooth); }

  Label& label() const { return *label_; }

 private:
  void fit();

  std::shared_ptr<Label> label_;
};

}  // namespace engine
