/*
 * Turns a string into one texture in three stages: layout() wraps the text and places the lines,
 * render() gathers their glyph coverage in byte masks, and compose() mixes those masks with the
 * fill and outline colours. A change of text, font or placement reruns layout(), which marks the
 * glyphs stale; draw() and glyphTexture() then render on demand. When draw() finds only a colour
 * changed, it goes straight to compose() and reuses the masks. The last two stages are const and
 * keep their results in mutable members.
 */
#include "engine/render/Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRuns.h"

namespace engine {
namespace {

int textWidth(TTF_Font* font, const std::string& s) {
  return TextRuns::shared().width(font, s);
}

// Length in bytes of the UTF-8 sequence starting with byte c.
std::size_t utf8Length(unsigned char c) {
  // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A continuation
  // or malformed byte counts as one, which keeps a scan moving forward.
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 1;
}

// Greedy word wrap; a word wider than the line is broken between characters.
std::vector<std::string> wrapLines(TTF_Font* font, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    // After a trailing newline, start equals text.size(), which substr accepts, so "a\n" gives "a"
    // and an empty line.
    const std::string paragraph =
        text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (width <= 0) {
      lines.push_back(paragraph);
    } else {
      std::string line;
      std::size_t i = 0;
      // The <= gives an empty paragraph, or the end after a trailing space, one pass with an empty
      // word. For "ab", i goes from 0 to 3 and the loop ends.
      while (i <= paragraph.size()) {
        std::size_t j = paragraph.find(' ', i);
        if (j == std::string::npos) j = paragraph.size();
        std::string word = paragraph.substr(i, j - i);
        // Spaces at the start of a line vanish, since an empty word leaves the line empty;
        // repeated spaces inside a line survive as empty words joined by " ".
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (textWidth(font, candidate) <= width) {
          line = candidate;
        } else {
          if (!line.empty()) lines.push_back(line);
          line.clear();
          // Break an over-long word between characters.
          while (textWidth(font, word) > width) {
            std::size_t cut = 0, next = 0;
            while (next < word.size()) {
              const std::size_t len = utf8Length(static_cast<unsigned char>(word[next]));
              // The cut > 0 test accepts the first character whatever its width, so each piece
              // holds at least one character and the outer loop makes progress.
              if (cut > 0 && textWidth(font, word.substr(0, next + len)) > width) break;
              next += len;
              cut = next;
            }
            // The cut reaches the end when a single character is wider than the line; it then
            // stays whole. At width 1, "abc" gives "a" and "b" here and leaves "c" as the current
            // line.
            if (cut == 0 || cut >= word.size()) break;
            lines.push_back(word.substr(0, cut));
            word = word.substr(cut);
          }
          line = word;
        }
        i = j + 1;
      }
      // Pushed even when empty, so a blank paragraph keeps its row in the layout.
      lines.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Copies the coverage of a rendered line into `mask` at (x, y), keeping the
// larger coverage where lines overlap.
void stamp(const TextRuns::Coverage* line, std::vector<std::uint8_t>& mask, int maskW, int maskH, int x, int y) {
  if (!line) return;
  for (int row = 0; row < line->height; ++row) {
    const int dy = y + row;
    // Rows and columns outside the mask are dropped, which lets layout() hand out negative
    // positions for text larger than its area.
    if (dy < 0 || dy >= maskH) continue;
    const std::uint8_t* src = line->alpha.data() + static_cast<std::size_t>(row) * line->width;
    for (int col = 0; col < line->width; ++col) {
      const int dx = x + col;
      if (dx < 0 || dx >= maskW) continue;
      std::uint8_t& d = mask[static_cast<std::size_t>(dy) * maskW + dx];
      d = std::max(d, src[col]);
    }
  }
}

}  // namespace

Label::Label() = default;

std::shared_ptr<Label> Label::create(std::string text, std::string fontFamily, float fontSize,
                                     Size dimensions, TextHAlign h, TextVAlign v) {
  auto label = std::make_shared<Label>();
  // Fields are set directly rather than through the setters, so layout() runs once instead of once
  // per property.
  label->text_ = std::move(text);
  label->family_ = std::move(fontFamily);
  label->size_ = fontSize;
  label->dimensions_ = dimensions;
  label->hAlign_ = h;
  label->vAlign_ = v;
  label->layout();
  return label;
}

void Label::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  layout();
}

void Label::setFontFamily(std::string family) {
  if (family == family_) return;
  family_ = std::move(family);
  layout();
}

void Label::setFontSize(float size) {
  if (size == size_) return;
  size_ = size;
  layout();
}

void Label::setDimensions(Size dimensions) {
  if (dimensions.width == dimensions_.width && dimensions.height == dimensions_.height) return;
  dimensions_ = dimensions;
  layout();
}

void Label::setHorizontalAlignment(TextHAlign h) {
  if (h == hAlign_) return;
  hAlign_ = h;
  layout();
}

void Label::setVerticalAlignment(TextVAlign v) {
  if (v == vAlign_) return;
  vAlign_ = v;
  layout();
}

void Label::enableOutline(Color4B color, int width) {
  // Stored before the early return: a new colour at the same width needs no layout, because draw()
  // compares it with composedOutline_ and recomposes.
  outlineColor_ = color;
  const int w = std::max(width, 0);
  if (w == outline_) return;
  outline_ = w;
  layout();
}

void Label::setSmooth(bool smooth) {
  smooth_ = smooth;
  // Changes the existing picture in place; compose() applies smooth_ to pictures made later.
  if (picture_) picture_->setFilter(smooth ? TextureFilter::Linear : TextureFilter::Nearest);
}

void Label::layout() {
  // Only where the lines go and how large the label is: the glyphs are
  // rendered when the label is first drawn after a change (render()), so a
  // label set up in several steps, or changed twice in a frame, renders once.
  lines_.clear();
  // Null fonts mean nothing to draw. They are set again only at the end, so both early returns
  // below leave the label in that state.
  fillFont_ = strokeFont_ = nullptr;
  glyphsStale_ = true;
  width_ = height_ = 0;
  // Rounds to whole pixels with a floor of one: 12.4 becomes 12 and 0.3 becomes 1.
  const int px = std::max(1, static_cast<int>(std::lround(size_)));
  TTF_Font* font = text_.empty() ? nullptr : FontLibrary::shared().font(family_, px, 0);
  TTF_Font* strokeFont = (font && outline_ > 0) ? FontLibrary::shared().font(family_, px, outline_) : nullptr;
  if (!font) {
    setContentSize(dimensions_);
    return;
  }
  // Without an outline font the margin is zero too, and the label is laid out as if it had no
  // outline.
  const int o = strokeFont ? outline_ : 0;
  const int wrapWidth = dimensions_.width > 0 ? static_cast<int>(dimensions_.width) - 2 * o : 0;
  // Zero would mean "do not wrap", so a fixed width used up by the outline wraps at 1 instead:
  // width 3 with outline 2 leaves -1, hence 1.
  const auto lines = wrapLines(font, text_, wrapWidth > 0 ? wrapWidth : (dimensions_.width > 0 ? 1 : 0));
  const int skip = TTF_FontLineSkip(font);
  const int height = TTF_FontHeight(font);
  int widest = 0;
  std::vector<int> widths;
  for (const auto& line : lines) {
    widths.push_back(textWidth(font, line));
    widest = std::max(widest, widths.back());
  }
  const int blockW = widest + 2 * o;
  // Three lines with skip 20, height 24 and outline 2 make 2 * 20 + 24 + 4 = 68. wrapLines()
  // returns at least one line, so size() - 1 cannot wrap around.
  const int blockH = static_cast<int>(lines.size() - 1) * skip + height + 2 * o;
  const int W = dimensions_.width > 0 ? static_cast<int>(dimensions_.width) : blockW;
  const int H = dimensions_.height > 0 ? static_cast<int>(dimensions_.height) : blockH;
  setContentSize({static_cast<float>(W), static_cast<float>(H)});
  if (W <= 0 || H <= 0) return;

  int top = 0;
  // Negative when the block is taller than the area: H 50 and blockH 68 give -9, cropping both
  // ends alike.
  if (vAlign_ == TextVAlign::Center) top = (H - blockH) / 2;
  if (vAlign_ == TextVAlign::Bottom) top = H - blockH;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Blank lines need no glyphs, but i still counts them, so the lines below keep their distance.
    if (lines[i].empty()) continue;
    const int lineW = widths[i] + 2 * o;
    int x = 0;
    if (hAlign_ == TextHAlign::Center) x = (W - lineW) / 2;
    if (hAlign_ == TextHAlign::Right) x = W - lineW;
    const int y = top + static_cast<int>(i) * skip;
    lines_.push_back({lines[i], x, y});
  }
  fillFont_ = font;
  strokeFont_ = strokeFont;
  stroke_ = o;
  width_ = W;
  height_ = H;
}

void Label::render() const {
  // Cleared before the early return as well, so an empty label does not come back here on each
  // draw.
  glyphsStale_ = false;
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (!fillFont_ || count == 0) {
    picture_.reset();
    fillMask_.clear();
    strokeMask_.clear();
    return;
  }
  fillMask_.assign(count, 0);
  if (strokeFont_) {
    strokeMask_.assign(count, 0);
  } else {
    strokeMask_.clear();
  }
  TextRuns& runs = TextRuns::shared();
  for (const Line& line : lines_) {
    // The line's position is that of its outlined box, so the fill is inset by the outline width
    // to sit in the middle of the stroke.
    stamp(runs.coverage(fillFont_, line.text), fillMask_, width_, height_, line.x + stroke_, line.y + stroke_);
    if (strokeFont_) stamp(runs.coverage(strokeFont_, line.text), strokeMask_, width_, height_, line.x, line.y);
  }
  compose(displayedColor());
}

void Label::compose(Color3B fill) const {
  // The glyphs over their outline, straight alpha.
  const std::size_t count = fillMask_.size();
  // Starts as zeros, so pixels skipped below for having no coverage stay fully transparent; the
  // skip also avoids dividing by a zero alpha.
  std::vector<std::uint8_t> px(count * 4);
  const Color4B o = outlineColor_;
  for (std::size_t i = 0; i < count; ++i) {
    const float fa = fillMask_[i] / 255.0f;
    const float sa = strokeMask_.empty() ? 0.0f : strokeMask_[i] / 255.0f * (o.a / 255.0f);
    // Fill over outline: with fa 0.5 and sa 1, a is 1 and the outline contributes 0.5, so a red of
    // 255 over 0 gives 128. Dividing by a below turns the weighted sum back into straight alpha.
    const float a = fa + sa * (1.0f - fa);
    std::uint8_t* p = &px[i * 4];
    if (a <= 0.0f) continue;
    const float under = sa * (1.0f - fa);
    p[0] = static_cast<std::uint8_t>(std::lround((fill.r * fa + o.r * under) / a));
    p[1] = static_cast<std::uint8_t>(std::lround((fill.g * fa + o.g * under) / a));
    p[2] = static_cast<std::uint8_t>(std::lround((fill.b * fa + o.b * under) / a));
    p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
  }
  // A picture of unchanged size is refilled rather than replaced, so a re-tint needs no new
  // texture.
  if (picture_ && picture_->width() == width_ && picture_->height() == height_) {
    picture_->updatePixels(px);
  } else {
    picture_ = Texture::fromPixels(width_, height_, std::move(px), "label");
  }
  composedFill_ = fill;
  composedOutline_ = outlineColor_;
  picture_->setFilter(smooth_ ? TextureFilter::Linear : TextureFilter::Nearest);
}

const TexturePtr& Label::glyphTexture() const {
  if (glyphsStale_) render();
  return picture_;
}

void Label::draw(Renderer& renderer, const Affine& world, float opacity) {
  if (glyphsStale_) render();
  if (!picture_) return;
  const Color3B c = displayedColor();
  // A render just above has already recorded the current colours, so this composes only when a
  // colour changed while the glyphs stayed valid.
  if (!(c == composedFill_) || !(outlineColor_ == composedOutline_)) compose(c);
  const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
  const Rect area{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  renderer.drawQuad(*picture_, {area}, area, world, {255, 255, 255, a});
}

}  // namespace engine
