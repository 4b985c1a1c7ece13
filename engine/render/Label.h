#pragma once
// Text in a system font: a size in pixels, an optional fixed area (the text
// wraps at its width, aligned inside it), horizontal and vertical alignment,
// an outline of a given width and colour. The node colour and opacity colour
// the glyphs; the outline keeps its own colour. Glyphs are rendered once per
// change of text, font or layout, when the label is next drawn (or its
// picture asked for), however many setters changed it in between; a line
// already rendered in the same font is taken from TextRuns. A colour change
// only re-tints the kept coverage, so the picture is drawn untinted (the
// blitter's fastest path).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

typedef struct _TTF_Font TTF_Font;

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
  const TexturePtr& glyphTexture() const;

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  // Lines and size now; glyphs at the next draw.
  void layout();
  void render() const;
  void compose(Color3B fill) const;

  struct Line {
    std::string text;
    int x = 0, y = 0;  // the line's top left, outline included
  };

  std::string text_;
  std::string family_ = "Arial Black";
  float size_ = 12.0f;
  Size dimensions_;
  TextHAlign hAlign_ = TextHAlign::Left;
  TextVAlign vAlign_ = TextVAlign::Top;
  int outline_ = 0;
  Color4B outlineColor_{0, 0, 0, 255};
  bool smooth_ = true;
  // The laid-out lines in their fonts (null: nothing to draw).
  std::vector<Line> lines_;
  TTF_Font* fillFont_ = nullptr;
  TTF_Font* strokeFont_ = nullptr;
  int stroke_ = 0;
  int width_ = 0;
  int height_ = 0;
  // What render() makes of them, when it is next needed.
  mutable bool glyphsStale_ = false;
  // Coverage of the glyphs and of their outline, one byte a pixel.
  mutable std::vector<std::uint8_t> fillMask_;
  mutable std::vector<std::uint8_t> strokeMask_;
  mutable TexturePtr picture_;
  mutable Color3B composedFill_;
  mutable Color4B composedOutline_;
};

}  // namespace engine
