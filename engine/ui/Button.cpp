/*
 * Draws one of three nine-slice backgrounds, picked on each draw from the enabled and highlighted
 * state, with an optional centred label as a child. The slice settings are remembered so that
 * frames loaded later get them too. The size follows the normal frame until a caller sets one, and
 * both paths recentre the label.
 */
#include "engine/ui/Button.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {
namespace {

// An empty name means no frame is wanted and gives null silently; a name that is not found also
// gives null, but with a warning.
SpriteFramePtr frameNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  SpriteFramePtr frame = SpriteFrameCache::shared().find(name);
  if (!frame) logWarning("ui", "Button: no sprite frame named " + name);
  return frame;
}

}  // namespace

Button::Button() {
  setTouchEnabled(true);
}

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
  return createWithFrames(frameNamed(normal), frameNamed(pressed), frameNamed(disabled));
}

std::shared_ptr<Button> Button::createWithFrames(SpriteFramePtr normal, SpriteFramePtr pressed,
                                                 SpriteFramePtr disabled) {
  auto b = std::make_shared<Button>();
  b->loadFrames(std::move(normal), std::move(pressed), std::move(disabled));
  return b;
}

void Button::loadFrames(SpriteFramePtr normal, SpriteFramePtr pressed, SpriteFramePtr disabled) {
  // Noted before the moves below, which leave these pointers empty.
  hasPressed_ = pressed != nullptr;
  hasDisabled_ = disabled != nullptr;
  normal_.setFrame(std::move(normal));
  pressed_.setFrame(std::move(pressed));
  disabled_.setFrame(std::move(disabled));
  for (NineSlice* s : {&normal_, &pressed_, &disabled_}) {
    s->setEnabled(nineSlice_);
    s->setCapInsets(capInsets_);
  }
  // Calls the base version because the button's own would set sizeSet_, and frames loaded later
  // could no longer change the size.
  if (!sizeSet_) Widget::setContentSize(normal_.naturalSize());
  placeTitle();
}

void Button::setNineSliceEnabled(bool on) {
  nineSlice_ = on;
  for (NineSlice* s : {&normal_, &pressed_, &disabled_}) s->setEnabled(on);
}

void Button::setCapInsets(const Rect& insets) {
  capInsets_ = insets;
  for (NineSlice* s : {&normal_, &pressed_, &disabled_}) s->setCapInsets(insets);
}

void Button::setContentSize(Size size) {
  sizeSet_ = true;
  Widget::setContentSize(size);
  placeTitle();
}

// The label is made on first use, so any title setter creates it, while titleText() does not.
Label& Button::title() {
  if (!title_) {
    title_ = Label::create("", "Arial Black", 12, {}, TextHAlign::Center, TextVAlign::Center);
    title_->setAnchorPoint({0.5f, 0.5f});
    addChild(title_, 1);
    placeTitle();
  }
  return *title_;
}

void Button::placeTitle() {
  if (!title_) return;
  const Size s = contentSize();
  // The label is anchored at its middle, so a 100 by 40 button puts it at (50, 20).
  title_->setPosition(s.width * 0.5f, s.height * 0.5f);
}

void Button::setTitleText(const std::string& text) {
  title().setText(text);
}
std::string Button::titleText() const {
  return title_ ? title_->text() : std::string();
}
void Button::setTitleFont(const std::string& family) {
  title().setFontFamily(family);
}
void Button::setTitleFontSize(float size) {
  title().setFontSize(size);
}
void Button::setTitleColor(Color3B color) {
  title().setColor(color);
}
void Button::setTitleOutline(Color4B color, int width) {
  title().enableOutline(color, width);
}

// Disabled is tested before highlighted. A state without its own frame falls through to the next
// test and finally to the normal look.
const NineSlice& Button::current() const {
  if (!isEnabled() && hasDisabled_) return disabled_;
  if (isHighlighted() && hasPressed_) return pressed_;
  return normal_;
}

void Button::draw(Renderer& renderer, const Affine& world, float opacity) {
  const Color3B c = displayedColor();
  // Clamped before scaling so the cast cannot wrap: 0.5 gives 128 and 1.7 gives 255.
  const auto alpha =
      static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(opacity, 0.0f), 1.0f) * 255.0f));
  const Size s = contentSize();
  current().draw(renderer, Rect(0, 0, s.width, s.height), world, {c.r, c.g, c.b, alpha});
}

}  // namespace engine
