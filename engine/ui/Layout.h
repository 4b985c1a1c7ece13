#pragma once
// A panel that holds widgets: placed by hand (absolute), or laid out one
// after the other vertically (top down) or horizontally (left to right),
// each with its margins and its gravity across the layout. It may draw a
// background colour or a (nine-slice) background picture and may clip what
// it holds to its own rectangle. Only widget children are laid out; other
// nodes keep the positions they were given.
//
// A layout lays its children out before it draws and before a touch is
// tested against them, so sizes and margins may change at any time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/NineSlice.h"
#include "engine/ui/Widget.h"

namespace engine {

class Layout : public Widget {
 public:
  enum class Type { Absolute, Vertical, Horizontal };

  Layout();
  static std::shared_ptr<Layout> create(Type type = Type::Absolute);

  virtual void setLayoutType(Type type) { type_ = type; }
  virtual Type layoutType() const { return type_; }

  void setBackgroundColor(Color3B color, std::uint8_t opacity = 255);
  void clearBackgroundColor() { background_.reset(); }
  std::optional<Color4B> backgroundColor() const { return background_; }
  // A picture behind the children, stretched to the layout (nine slices
  // when asked). An unknown name logs one line and shows none.
  bool setBackgroundImage(const std::string& frameName, bool nineSlice = true, const Rect& capInsets = {});
  void setBackgroundFrame(SpriteFramePtr frame, bool nineSlice = true, const Rect& capInsets = {});
  void clearBackgroundImage() { image_.setFrame(nullptr); }

  void setClippingEnabled(bool on) { clipping_ = on; }
  bool isClippingEnabled() const { return clipping_; }
  bool clipsChildren() const override { return clipping_; }

  void doLayout() override;
  void draw(Renderer& renderer, const Affine& world, float opacity) override;

  // Lays the widget children of `container` out in an area of `area`.
  static void arrange(Node& container, Size area, Type type);

 protected:
  void visitContent(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  Type type_ = Type::Absolute;
  std::optional<Color4B> background_;
  NineSlice image_;
  bool clipping_ = false;
};

}  // namespace engine
