#pragma once
// Text in a system font: a size in pixels, an optional fixed area (the text
// wraps at its width, aligned inside it), horizontal and vertical alignment,
// an outline of a given width and colour. The node colour and opacity colour
// the glyphs; the outline keeps its own colour. Glyphs are rendered once per
// change of text, font or layout; a colour change only re-tints the kept
// coverage, so the picture is drawn untinted (the blitter's fastest path).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

class Label : public Node {
 public:
  Label();
  static std::shared_ptr<Label> create(std::string text, std::string fontFamily, float fontSize,
                                       Size dimensions = {}, TextHAlign h = TextHAlign::Left,
                                       TextVAlign v = TextVAlign::Top);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const std::string& fontFamily() const { return family_; }
  void setFontFamily(std::string family);
  float fontSize() const { return size_; }
  void setFontSize(float size);
  // (0, 0) = as large as the text; a width alone wraps at that width.
  Size dimensions() const { return dimensions_; }
  void setDimensions(Size dimensions);
  TextHAlign horizontalAlignment() const { return hAlign_; }
  TextVAlign verticalAlignment() const { return vAlign_; }
  void setHorizontalAlignment(TextHAlign h);
  void setVerticalAlignment(TextVAlign v);

  // An outline `width` pixels wide around every glyph; 0 removes it.
  void enableOutline(Color4B color, int width);
  void disableOutline() { enableOutline(outlineColor_, 0); }
  int outlineWidth() const { return outline_; }
  Color4B outlineColor() const { return outlineColor_; }

  // Unsmoothed glyphs: nearest-neighbour sampling when scaled.
  bool isSmooth() const { return smooth_; }
  void setSmooth(bool smooth);

  // The rendered text in its colours (null for empty text).
  const TexturePtr& glyphTexture() const { return picture_; }

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  void layout();
  void compose(Color3B fill);

  std::string text_;
  std::string family_ = "Arial Black";
  float size_ = 12.0f;
  Size dimensions_;
  TextHAlign hAlign_ = TextHAlign::Left;
  TextVAlign vAlign_ = TextVAlign::Top;
  int outline_ = 0;
  Color4B outlineColor_{0, 0, 0, 255};
  bool smooth_ = true;
  // Coverage of the glyphs and of their outline, one byte a pixel.
  std::vector<std::uint8_t> fillMask_;
  std::vector<std::uint8_t> strokeMask_;
  int width_ = 0;
  int height_ = 0;
  TexturePtr picture_;
  Color3B composedFill_;
  Color4B composedOutline_;
};

}  // namespace engine
