/*
 * Edits one line of UTF-8 text and shows it through a child label. text_ holds the real bytes,
 * while refresh derives from it what the label says, its colour and how far it slides left. Focus
 * is one static pointer: attach takes it from the previous holder, starts SDL text input and
 * registers a key and a touch listener, and detach undoes all of that. Typed text then arrives
 * through insertText and deleteBackward, which edit, refresh and fire an event. update moves the
 * blink phase that draw reads to show or hide the caret.
 */
#include "engine/ui/TextField.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/KeyCode.h"
#include "engine/scene/KeyListener.h"
#include "engine/scene/TouchListener.h"

namespace engine {
namespace {

constexpr float kBlinkSeconds = 0.5f;

// UTF-8 tail bytes have 10 as their top two bits. In "é" (C3 A9) only A9 matches, so counting the
// other bytes counts it as one character.
bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

std::size_t countCodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += !isContinuation(c);
  return n;
}

}  // namespace

TextField* TextField::focused_ = nullptr;

TextField::TextField()
    : label_(Label::create("", "Arial Black", 12, {}, TextHAlign::Left, TextVAlign::Center)) {
  setTouchEnabled(true);
  label_->setAnchorPoint({0, 0.5f});
  addChild(label_, -1);  // below the caret, which draw() paints
  Widget::setContentSize({100, 20});
  refresh();
}

// focused_ is a raw pointer and the listeners capture this, so both must be let go before the
// field dies. Detached fires from here too.
TextField::~TextField() {
  if (focused_ == this) detach();
}

std::shared_ptr<TextField> TextField::create(const std::string& placeholder, const std::string& fontFamily,
                                             float fontSize) {
  auto f = std::make_shared<TextField>();
  f->label_->setFontFamily(fontFamily);
  f->label_->setFontSize(fontSize);
  // Font size 12 gives 19.2, rounded up to 20. The base call skips refresh, which setPlaceholder
  // runs next.
  f->Widget::setContentSize({f->contentSize().width, std::ceil(fontSize * 1.6f)});
  f->setPlaceholder(placeholder);
  return f;
}

void TextField::setText(const std::string& text) {
  text_.clear();
  // The same rules as typing, without the events.
  for (unsigned char c : text) {
    if (c == '\n' || c == '\r') break;
    if (c < 0x20 || c == 0x7f) continue;
    // The limit is tested only where a character starts, so the tail bytes of the last one allowed
    // still get in and it is never cut in half.
    if (maxLength_ && !isContinuation(c) && countCodePoints(text_) >= maxLength_) break;
    text_.push_back(static_cast<char>(c));
  }
  refresh();
}

void TextField::setPlaceholder(const std::string& placeholder) {
  placeholder_ = placeholder;
  refresh();
}

void TextField::setFontFamily(const std::string& family) {
  label_->setFontFamily(family);
  refresh();
}

void TextField::setFontSize(float size) {
  label_->setFontSize(size);
  refresh();
}

void TextField::setTextColor(Color3B color) {
  textColor_ = color;
  refresh();
}

void TextField::setPlaceholderColor(Color3B color) {
  placeholderColor_ = color;
  refresh();
}

void TextField::setMaxLength(std::size_t characters) {
  maxLength_ = characters;
  setText(text_);
}

void TextField::setPasswordEnabled(bool on) {
  password_ = on;
  refresh();
}

void TextField::setContentSize(Size size) {
  Widget::setContentSize(size);
  refresh();
}

void TextField::refresh() {
  if (text_.empty()) {
    label_->setText(placeholder_);
    label_->setColor(placeholderColor_);
  } else {
    label_->setText(password_ ? std::string(countCodePoints(text_), '*') : text_);
    label_->setColor(textColor_);
  }
  // A text longer than the field slides left so its end stays in view.
  const Size s = contentSize();
  const float caretRoom = 3.0f;
  // For a field 100 wide and a text 130 wide, overflow is 33: the text ends at 97 and the caret
  // stands at 98, still inside. A long placeholder stays at 0 and is cut off on the right.
  const float overflow = text_.empty() ? 0.0f : label_->contentSize().width + caretRoom - s.width;
  label_->setPosition(overflow > 0 ? -overflow : 0.0f, s.height * 0.5f);
}

bool TextField::attach() {
  if (focused_ == this) return true;
  // The old field lets go first; done later, its SDL_StopTextInput would switch off the input
  // started here.
  if (focused_) focused_->detach();
  focused_ = this;
  blink_ = 0;
  // The keyboard's text arrives as input events (so that a recording keeps
  // it); this listener hears it before anyone else.
  SDL_StartTextInput();
  keys_ = std::make_shared<KeyListener>();
  keys_->onText = [this](std::string_view utf8) { insertText(utf8); };
  keys_->onPressed = [this](int code) {
    if (code == kKeyBackspace) deleteBackward();
    if (code == kKeyEnter || code == kKeyBack) detach();
  };
  EventDispatcher::shared().addKeyListener(keys_, -1000);
  outside_ = std::make_shared<TouchListener>();
  outside_->onBegan = [this](const Touch& t) {
    if (!hitTest(t.location)) detach();
    return false;  // only watches; the touch goes on to whoever is under it
  };
  EventDispatcher::shared().addTouchListener(outside_, -1000);
  fire(Event::Attached);
  return true;
}

void TextField::detach() {
  if (focused_ != this) return;
  // Cleared first, so a nested detach returns at the check above. The event goes out last, when
  // isAttached is already false.
  focused_ = nullptr;
  SDL_StopTextInput();
  if (keys_) EventDispatcher::shared().removeListener(keys_.get());
  keys_.reset();
  if (outside_) EventDispatcher::shared().removeListener(outside_.get());
  outside_.reset();
  fire(Event::Detached);
}

void TextField::insertText(std::string_view utf8) {
  bool changed = false, lineBreak = false;
  for (unsigned char c : utf8) {
    if (c == '\n' || c == '\r') {
      lineBreak = true;
      break;
    }
    if (c < 0x20 || c == 0x7f) continue;
    if (maxLength_ && !isContinuation(c) && countCodePoints(text_) >= maxLength_) break;
    // With no text before it, this byte has no lead byte to belong to.
    if (isContinuation(c) && !changed && text_.empty()) continue;  // a stray tail byte
    text_.push_back(static_cast<char>(c));
    changed = true;
  }
  if (changed) {
    blink_ = 0;
    refresh();
    fire(Event::Inserted);
  }
  // Runs after the insert, so "ab\ncd" adds "ab", fires Inserted, then Detached, and drops "cd".
  if (lineBreak) detach();
}

void TextField::deleteBackward() {
  if (text_.empty()) return;
  // Steps back from the last byte to the start of its character: in "aé" n goes from 2 to 1, and
  // erasing from there leaves "a".
  std::size_t n = text_.size() - 1;
  while (n > 0 && isContinuation(static_cast<unsigned char>(text_[n]))) --n;
  text_.erase(n);
  blink_ = 0;
  refresh();
  fire(Event::Deleted);
}

void TextField::fire(Event event) {
  if (onEvent_) onEvent_(*this, event);
}

void TextField::onTouchEnded(const Touch& touch) {
  // Read before the base handler, which may end the press.
  const bool click = isPressed() && hitTest(touch.location);
  Widget::onTouchEnded(touch);
  if (click && isEnabled()) attach();
}

void TextField::onStageEnter() {
  Widget::onStageEnter();
  startUpdates();
}

void TextField::onStageExit() {
  Widget::onStageExit();
  // A field off the stage must not keep the keyboard or its listeners.
  detach();
}

void TextField::update(float dt) {
  Widget::update(dt);
  // The phase wraps at one second; draw shows the caret during the first half. Edits reset it to
  // 0, so the caret is visible right after a keystroke.
  blink_ = std::fmod(blink_ + dt, 2 * kBlinkSeconds);
}

void TextField::visitContent(Renderer& renderer, const Affine& world, float opacity) {
  const Size s = contentSize();
  // Cuts off the part of a long text that refresh has slid out past the left edge.
  renderer.pushClipRect(transformRect(Rect(0, 0, s.width, s.height), world));
  Widget::visitContent(renderer, world, opacity);
  renderer.popClipRect();
}

void TextField::draw(Renderer& renderer, const Affine& world, float opacity) {
  if (!isAttached() || blink_ >= kBlinkSeconds) return;
  const Size s = contentSize();
  const float x = text_.empty() ? 1.0f : label_->position().x + label_->contentSize().width + 1.0f;
  // At height 20 and font size 12 the caret is 14.4 high, centred from y 2.8; in a low field it
  // keeps one unit free above and below.
  const float h = std::min(s.height - 2.0f, label_->fontSize() * 1.2f);
  const Color3B c = textColor_;
  renderer.drawSolidRect(
      Rect(x, (s.height - h) * 0.5f, 1.0f, h), world,
      {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(std::fmin(1.0f, opacity) * 255))});
}

}  // namespace engine
