#pragma once
// Draws a sprite frame stretched over a rectangle, either plainly or in nine
// slices: the corners keep their size, the edges stretch along one axis and
// the centre along both, so a small box picture makes panels and buttons of
// any size.
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Renderer;

class NineSlice {
 public:
  NineSlice() = default;
  explicit NineSlice(SpriteFramePtr frame) : frame_(std::move(frame)) {}

  const SpriteFramePtr& frame() const { return frame_; }
  void setFrame(SpriteFramePtr frame) { frame_ = std::move(frame); }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  // The stretchable centre of the picture, in its pixels with the origin at
  // the top-left. An empty rectangle means the middle third each way.
  Rect capInsets() const { return capInsets_; }
  void setCapInsets(const Rect& insets) { capInsets_ = insets; }
  // The picture's own size (untrimmed); zero without a frame.
  Size naturalSize() const;

  // Fills `dest` (node space) under `world`.
  void draw(Renderer& renderer, const Rect& dest, const Affine& world, Color4B color) const;

 private:
  SpriteFramePtr frame_;
  bool enabled_ = true;
  Rect capInsets_;
};

}  // namespace engine
