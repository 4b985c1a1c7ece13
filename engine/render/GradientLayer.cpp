#include "engine/render/GradientLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

GradientLayer::GradientLayer() = default;

std::shared_ptr<GradientLayer> GradientLayer::create(Color4B start, Color4B end, Size size, Vec2 direction) {
  auto layer = std::make_shared<GradientLayer>();
  layer->start_ = {start.r, start.g, start.b};
  layer->startOpacity_ = start.a;
  layer->end_ = {end.r, end.g, end.b};
  layer->endOpacity_ = end.a;
  layer->setDirection(direction);
  layer->setContentSize(size);
  return layer;
}

void GradientLayer::setDirection(Vec2 v) {
  if (v.x != 0.0f || v.y != 0.0f) direction_ = v;
}

void GradientLayer::draw(Renderer& renderer, const Affine& world, float opacity) {
  const Size s = contentSize();
  if (s.width <= 0 || s.height <= 0) return;
  // Each corner's place along the direction, 0 at the start edge, 1 at the end.
  const Vec2 u = direction_.normalized();
  const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
  float lo = corners[0].dot(u), hi = lo;
  for (const Vec2& p : corners) {
    lo = std::min(lo, p.dot(u));
    hi = std::max(hi, p.dot(u));
  }
  const float span = hi - lo > 0.0f ? hi - lo : 1.0f;
  const Color3B tint = displayedColor();  // the node colour modulates both ends
  const float o = std::clamp(opacity, 0.0f, 1.0f);
  auto colorAt = [&](Vec2 p) {
    const float t = (p.dot(u) - lo) / span;
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    return Color4B{byte(mix(start_.r, end_.r) * tint.r / 255.0f), byte(mix(start_.g, end_.g) * tint.g / 255.0f),
                   byte(mix(start_.b, end_.b) * tint.b / 255.0f), byte(mix(startOpacity_, endOpacity_) * o)};
  };
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {corners[i], colorAt(corners[i]), {}};
  static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
  renderer.drawTriangles(nullptr, v, kIndices, world);
}

}  // namespace engine
