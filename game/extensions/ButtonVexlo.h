#pragma once

#include <memory>
#include <string>

#include "engine/ui/Button.h"

namespace vexlo {

// The game's button: nine-sliced from a normal and a pressed sprite frame of
// the sheet, with a title in a system font, a size and a black outline.
class ButtonVexlo : public engine::Button {
 public:
  // Frames by name from the sprite-frame cache. The title is left out while
  // `title` is empty; its font and size still apply once a title is set.
  static std::shared_ptr<ButtonVexlo> create(const std::string& normal, const std::string& pressed,
                                             const std::string& title = {}, float fontSize = 12,
                                             int outlineWidth = 2, const std::string& font = "Arial Black");

  void setTitle(const std::string& text) { setTitleText(text); }
  // A black outline `width` pixels wide around the title; 0 removes it.
  void setTitleOutlineWidth(int width);
  int getTitleOutlineWidth() const { return outlineWidth_; }

 private:
  int outlineWidth_ = 0;
};

}  // namespace vexlo
