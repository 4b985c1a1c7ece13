#pragma once
// A picture from a texture or a sprite frame: content size = the frame's
// untrimmed size, tinted by the node colour, mirrored by flip x / y.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class FrameAnimation;

class Sprite : public Node {
 public:
  Sprite();
  // Shows nothing until a frame or texture is set.
  static std::shared_ptr<Sprite> create();
  static std::shared_ptr<Sprite> createWithFrame(SpriteFramePtr frame);
  // From the sprite-frame cache; null for an unknown name.
  static std::shared_ptr<Sprite> createWithFrameName(const std::string& name);
  // The whole texture, or a rectangle of it (texels, origin top-left).
  static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture);
  static std::shared_ptr<Sprite> createWithTexture(TexturePtr texture, const Rect& rect);
  // Through the texture cache; null when the file cannot be loaded.
  static std::shared_ptr<Sprite> createWithFile(const std::string& path);

  void setFrame(SpriteFramePtr frame);
  // False (and nothing changes) for an unknown name.
  bool setFrameByName(const std::string& name);
  const SpriteFramePtr& frame() const { return frame_; }
  void setTexture(TexturePtr texture);
  void setTexture(TexturePtr texture, const Rect& rect);
  TexturePtr texture() const { return frame_ ? frame_->texture : nullptr; }

  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  void setFlippedX(bool flip) { flipX_ = flip; }
  void setFlippedY(bool flip) { flipY_ = flip; }

  BlendMode blendMode() const { return blend_; }
  void setBlendMode(BlendMode blend) { blend_ = blend; }

  // An action that shows `frames` one after another on a sprite.
  static std::shared_ptr<FrameAnimation> makeAnimation(std::vector<SpriteFramePtr> frames, float delay);

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  SpriteFramePtr frame_;
  bool flipX_ = false;
  bool flipY_ = false;
  BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine
