/*
 * Draws a rectangle that runs from one colour and opacity to another along direction_, by one of
 * two paths. draw sends a direction parallel to an axis to drawStrip, which stretches a cached
 * 256-texel texture over the layer; for a slanted one it works out a colour per corner and draws
 * two triangles. The strip holds the untinted gradient, with tint and node opacity applied as it
 * is drawn, so fading or tinting the layer does not rebuild it.
 */
#include "engine/render/GradientLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// `startFirst` says whether start_ sits at texel 0, the top or left end of the strip.
void GradientLayer::drawStrip(Renderer& renderer, const Affine& world, float opacity, bool vertical,
                              bool startFirst) {
  constexpr int kSteps = 256;  // as many as a channel has levels
  const Color3B first = startFirst ? start_ : end_, last = startFirst ? end_ : start_;
  const std::uint8_t firstA = startFirst ? startOpacity_ : endOpacity_,
                     lastA = startFirst ? endOpacity_ : startOpacity_;
  // All that decides the strip's pixels, packed in three words: the two colours, then both
  // opacities and the orientation. Opacities of 255 with `vertical` set give 130560 + 510 + 1 =
  // 131071.
  const std::uint32_t key[3] = {static_cast<std::uint32_t>(first.r << 16 | first.g << 8 | first.b),
                                static_cast<std::uint32_t>(last.r << 16 | last.g << 8 | last.b),
                                static_cast<std::uint32_t>(firstA << 9 | lastA << 1 | (vertical ? 1 : 0))};
  if (!strip_ || !std::equal(key, key + 3, stripKey_)) {
    std::vector<std::uint8_t> px(kSteps * 4);
    for (int i = 0; i < kSteps; ++i) {
      // Texel centres: the two ends are the colours themselves.
      const float t = static_cast<float>(i) / static_cast<float>(kSteps - 1);
      // From 0 to 100, step 51 has t = 0.2 and gives 20.
      auto mix = [t](float a, float b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * t)); };
      px[i * 4 + 0] = mix(first.r, last.r);
      px[i * 4 + 1] = mix(first.g, last.g);
      px[i * 4 + 2] = mix(first.b, last.b);
      px[i * 4 + 3] = mix(firstA, lastA);
    }
    // The width, 1 or 256, tells which way the old strip runs; one that has turned has other
    // dimensions and needs a new texture.
    if (strip_ && strip_->width() == (vertical ? 1 : kSteps)) {
      strip_->updatePixels(px);
    } else {
      strip_ = Texture::fromPixels(vertical ? 1 : kSteps, vertical ? kSteps : 1, std::move(px), "gradient");
      strip_->setFilter(TextureFilter::Nearest);
    }
    std::copy(key, key + 3, stripKey_);
  }
  const Size s = contentSize();
  const Color3B tint = displayedColor();
  const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
  const Rect texels{0, 0, static_cast<float>(strip_->width()), static_cast<float>(strip_->height())};
  // Blending can be left out only when nothing shows through; a single end at 254 already needs
  // it.
  const bool opaque = a == 255 && firstA == 255 && lastA == 255;
  renderer.drawQuad(*strip_, {texels}, {0, 0, s.width, s.height}, world, {tint.r, tint.g, tint.b, a},
                    opaque ? BlendMode::Opaque : BlendMode::Normal);
}

void GradientLayer::draw(Renderer& renderer, const Affine& world, float opacity) {
  const Size s = contentSize();
  if (s.width <= 0 || s.height <= 0) return;
  // Texture rows run top down; the strip's first texel is where it starts.
  if (direction_.x == 0.0f) {
    drawStrip(renderer, world, opacity, true, direction_.y < 0.0f);
    return;
  }
  if (direction_.y == 0.0f) {
    drawStrip(renderer, world, opacity, false, direction_.x > 0.0f);
    return;
  }
  // Each corner's place along the direction, 0 at the start edge, 1 at the end.
  const Vec2 u = direction_.normalized();
  const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
  float lo = corners[0].dot(u), hi = lo;
  for (const Vec2& p : corners) {
    lo = std::min(lo, p.dot(u));
    hi = std::max(hi, p.dot(u));
  }
  // The divisor in colorAt, kept from being zero.
  const float span = hi - lo > 0.0f ? hi - lo : 1.0f;
  const Color3B tint = displayedColor();  // the node colour modulates both ends
  const float o = std::clamp(opacity, 0.0f, 1.0f);
  auto colorAt = [&](Vec2 p) {
    // A 100 by 100 layer with direction (1, 1) projects its corners to 0, 70.7, 70.7 and 141.4, so
    // t is 0, 0.5, 0.5 and 1.
    const float t = (p.dot(u) - lo) / span;
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    return Color4B{byte(mix(start_.r, end_.r) * tint.r / 255.0f),
                   byte(mix(start_.g, end_.g) * tint.g / 255.0f),
                   byte(mix(start_.b, end_.b) * tint.b / 255.0f), byte(mix(startOpacity_, endOpacity_) * o)};
  };
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {corners[i], colorAt(corners[i]), {}};
  // The two triangles share the edge between corners 1 and 2.
  static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
  renderer.drawTriangles(nullptr, v, kIndices, world);
}

}  // namespace engine
