#pragma once
// The widgets side by side, for a person to try (`morvalen --scene
// engine-test`, the "UI" button in the top-right corner): a panel with a text
// field, buttons, a list, a horizontal scroll view and a button that plays a
// sound effect. Its pictures are made in memory; the sound is the caller's,
// so the widgets need no audio.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace engine {

class UiTestPanel : public Layout {
 public:
  // Plays the effect; returns its id, 0 when nothing played.
  using PlaySound = std::function<std::uint32_t()>;

  UiTestPanel();
  static std::shared_ptr<UiTestPanel> create(PlaySound playSound);
  // A small "UI" button that opens the panel over its parent (once at a time).
  static std::shared_ptr<Button> createLauncher(PlaySound playSound);

  Text& status() const { return *status_; }

 private:
  void build();
  void say(const std::string& text);

  PlaySound playSound_;
  std::shared_ptr<Text> status_;
  int count_ = 0;
};

}  // namespace engine
