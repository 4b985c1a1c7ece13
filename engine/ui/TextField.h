#pragma once
// A one-line text input. A tap attaches it: the keyboard's text goes into it
// (text input events, or insertText from code) until Return or Escape,
// a tap elsewhere, or detach(). One field is attached at a time. Shows a
// placeholder while empty, scrolls to keep the end of a long text in view,
// and can hide what is typed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace engine {

class TextField : public Widget {
 public:
  enum class Event { Attached, Detached, Inserted, Deleted };

  TextField();
  ~TextField() override;
  static std::shared_ptr<TextField> create(const std::string& placeholder = {},
                                           const std::string& fontFamily = "Arial Black",
                                           float fontSize = 12);

  void setText(const std::string& text);  // trimmed to one line and the maximum length
  const std::string& text() const { return text_; }
  void setPlaceholder(const std::string& placeholder);
  const std::string& placeholder() const { return placeholder_; }
  void setFontFamily(const std::string& family);
  void setFontSize(float size);
  void setTextColor(Color3B color);
  void setPlaceholderColor(Color3B color);
  // In characters (code points); 0 = no limit.
  void setMaxLength(std::size_t characters);
  std::size_t maxLength() const { return maxLength_; }
  // Shows one '*' per character.
  void setPasswordEnabled(bool on);
  bool isPasswordEnabled() const { return password_; }

  bool attach();
  void detach();
  bool isAttached() const { return focused_ == this; }
  static TextField* focused() { return focused_; }

  // What the keyboard sends; also for code and tests. insertText stops at a
  // line break (which detaches) and drops other control characters.
  void insertText(std::string_view utf8);
  void deleteBackward();

  void setEventCallback(std::function<void(TextField&, Event)> callback) { onEvent_ = std::move(callback); }

  void setContentSize(Size size) override;
  void update(float dt) override;
  void onStageEnter() override;
  void onStageExit() override;
  void draw(Renderer& renderer, const Affine& world, float opacity) override;

  // The label showing the text or the placeholder (tests, styling).
  Label& label() const { return *label_; }

 protected:
  void onTouchEnded(const Touch& touch) override;
  void visitContent(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  void refresh();
  void fire(Event event);

  static TextField* focused_;

  std::shared_ptr<Label> label_;
  std::shared_ptr<class TouchListener> outside_;  // detaches on a touch elsewhere
  std::shared_ptr<class KeyListener> keys_;       // typed text, Backspace, Return and Escape
  std::string text_;
  std::string placeholder_;
  Color3B textColor_{255, 255, 255};
  Color3B placeholderColor_{160, 160, 160};
  std::size_t maxLength_ = 0;
  bool password_ = false;
  float blink_ = 0.0f;
  std::function<void(TextField&, Event)> onEvent_;
};

}  // namespace engine
