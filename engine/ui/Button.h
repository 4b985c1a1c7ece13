#pragma once
// A button drawn from a normal and a pressed sprite frame (and optionally a
// disabled one), nine-sliced to any size, with a title centred on it.
#include <memory>
#include <string>

#include "engine/render/Label.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/Widget.h"

namespace engine {

class Button : public Widget {
 public:
  Button();
  // Frames by name from the sprite-frame cache; an unknown name logs one
  // line and leaves that state blank. An empty pressed or disabled name
  // shows the normal frame in that state.
  static std::shared_ptr<Button> create(const std::string& normal, const std::string& pressed = {},
                                        const std::string& disabled = {});
  static std::shared_ptr<Button> createWithFrames(SpriteFramePtr normal, SpriteFramePtr pressed = nullptr,
                                                  SpriteFramePtr disabled = nullptr);

  void loadFrames(SpriteFramePtr normal, SpriteFramePtr pressed, SpriteFramePtr disabled);

  // Nine-slice on: the picture fills any content size by nine slices. Off:
  // it is stretched whole. Either way setContentSize sets the button's size;
  // until then it is the normal frame's size.
  void setNineSliceEnabled(bool on);
  bool isNineSliceEnabled() const { return nineSlice_; }
  // The stretchable centre, in pixels of the frames (origin top-left);
  // empty = the middle third.
  void setCapInsets(const Rect& insets);
  Rect capInsets() const { return capInsets_; }
  void setContentSize(Size size) override;

  // The title: created on first use, centred, drawn above the picture.
  void setTitleText(const std::string& text);
  std::string titleText() const;
  void setTitleFont(const std::string& family);
  void setTitleFontSize(float size);
  void setTitleColor(Color3B color);
  void setTitleOutline(Color4B color, int width);
  Label* titleLabel() const { return title_.get(); }

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  Label& title();
  void placeTitle();
  const NineSlice& current() const;

  NineSlice normal_, pressed_, disabled_;
  bool hasPressed_ = false, hasDisabled_ = false;
  bool nineSlice_ = false;
  bool sizeSet_ = false;
  Rect capInsets_;
  std::shared_ptr<Label> title_;
};

}  // namespace engine
