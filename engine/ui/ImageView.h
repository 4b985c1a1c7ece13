#pragma once
// A sprite frame as a widget, stretched to its content size, optionally in
// nine slices. Until a size is set it is the frame's own size.
#include <memory>
#include <string>

#include "engine/ui/NineSlice.h"
#include "engine/ui/Widget.h"

namespace engine {

class ImageView : public Widget {
 public:
  ImageView();
  // From the sprite-frame cache; an unknown name logs one line and shows
  // nothing.
  static std::shared_ptr<ImageView> create(const std::string& frameName = {});
  static std::shared_ptr<ImageView> createWithFrame(SpriteFramePtr frame);

  // False (and one log line) for an unknown name.
  bool loadFrame(const std::string& frameName);
  void setFrame(SpriteFramePtr frame);
  const SpriteFramePtr& frame() const { return image_.frame(); }

  void setNineSliceEnabled(bool on) { image_.setEnabled(on); }
  bool isNineSliceEnabled() const { return image_.enabled(); }
  void setCapInsets(const Rect& insets) { image_.setCapInsets(insets); }
  void setContentSize(Size size) override;

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  NineSlice image_;
  bool sizeSet_ = false;
};

}  // namespace engine
