#pragma once
// A rectangle shaded from a start colour to an end colour along a direction
// vector: (0, -1) runs from the top edge (start) to the bottom edge (end).
// Each end has its own opacity, multiplied by the node's.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class GradientLayer : public Node {
 public:
  GradientLayer();
  static std::shared_ptr<GradientLayer> create(Color4B start, Color4B end, Size size,
                                               Vec2 direction = {0, -1});

  Color3B startColor() const { return start_; }
  Color3B endColor() const { return end_; }
  void setStartColor(Color3B c) { start_ = c; }
  void setEndColor(Color3B c) { end_ = c; }
  std::uint8_t startOpacity() const { return startOpacity_; }
  std::uint8_t endOpacity() const { return endOpacity_; }
  void setStartOpacity(std::uint8_t a) { startOpacity_ = a; }
  void setEndOpacity(std::uint8_t a) { endOpacity_ = a; }
  Vec2 direction() const { return direction_; }
  // A zero vector keeps the previous direction.
  void setDirection(Vec2 v);

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  // Along an axis the gradient is a strip texture stretched over the layer,
  // which the software renderer blits many times faster than it shades
  // triangles with per-vertex colour.
  void drawStrip(Renderer& renderer, const Affine& world, float opacity, bool vertical, bool startFirst);

  Color3B start_{0, 0, 0};
  Color3B end_{0, 0, 0};
  std::uint8_t startOpacity_ = 255;
  std::uint8_t endOpacity_ = 255;
  Vec2 direction_{0, -1};
  std::shared_ptr<Texture> strip_;
  std::uint32_t stripKey_[3] = {0, 0, 0};
};

}  // namespace engine
