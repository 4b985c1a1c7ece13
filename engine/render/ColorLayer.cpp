/*
 * Fills the node's content size with its colour; an empty or negative size draws nothing.
 */
#include "engine/render/ColorLayer.h"

#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

ColorLayer::ColorLayer() = default;

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color, Size size) {
  auto layer = std::make_shared<ColorLayer>();
  layer->setColor({color.r, color.g, color.b});
  layer->setOpacity(color.a);
  layer->setContentSize(size);
  return layer;
}

void ColorLayer::draw(Renderer& renderer, const Affine& world, float opacity) {
  const Size s = contentSize();
  if (s.width <= 0 || s.height <= 0) return;
  const Color3B c = displayedColor();
  // Clamped first so that the result fits a byte: 0.5 gives 127.5, which rounds to 128, and 1.5
  // gives 255.
  const auto a = static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(opacity, 0.0f), 1.0f) * 255.0f));
  renderer.drawSolidRect({0, 0, s.width, s.height}, world, {c.r, c.g, c.b, a});
}

}  // namespace engine
