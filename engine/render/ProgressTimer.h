#pragma once
// A radial progress display over a sprite: the part of the picture swept
// from twelve o'clock, clockwise (or counter-clockwise when reversed), by
// percentage / 100 of a full turn. Content size = the sprite's; the node
// colour tints the picture.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class ProgressTimer : public Node {
 public:
  ProgressTimer();
  static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> sprite);
  // Clamped to 0..100.
  float percentage() const { return percentage_; }
  void setPercentage(float percent);
  bool isReversed() const { return reversed_; }
  void setReversed(bool reversed) { reversed_ = reversed; }

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  float percentage_ = 0.0f;
  bool reversed_ = false;
};

}  // namespace engine
