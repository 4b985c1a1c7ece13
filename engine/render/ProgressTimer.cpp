/*
 * Draws the swept part of a sprite's picture as a fan of triangles around its middle. draw
 * collects the points where the sweep meets the sprite's rectangle, mirrors them when reversed,
 * clips each fan triangle to the trimmed picture and works out texture coordinates from the
 * clipped positions. The sprite supplies frame, flips, colour and blend mode, while the transform
 * and opacity come from this node's draw call.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/PolygonClipper.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Clockwise angle from twelve o'clock of the direction (x, y).
float clockAngle(Vec2 d) {
  // Passing x first measures from +y instead of +x, so (1, 0) gives a quarter turn; (-1, 0) gives
  // minus a quarter, which becomes three quarters.
  float a = std::atan2(d.x, d.y);
  if (a < 0.0f) a += 2.0f * std::numbers::pi_v<float>;
  return a;
}

}  // namespace

ProgressTimer::ProgressTimer() = default;

std::shared_ptr<ProgressTimer> ProgressTimer::create(std::shared_ptr<Sprite> sprite) {
  auto timer = std::make_shared<ProgressTimer>();
  timer->setSprite(std::move(sprite));
  return timer;
}

void ProgressTimer::setSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  // The size is taken once here; a later change of the sprite's size does not reach this node
  // until setSprite runs again.
  setContentSize(sprite_ ? sprite_->contentSize() : Size{});
}

void ProgressTimer::setPercentage(float percent) {
  percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

void ProgressTimer::draw(Renderer& renderer, const Affine& world, float opacity) {
  if (!sprite_ || percentage_ <= 0.0f) return;
  const SpriteFramePtr& frame = sprite_->frame();
  if (!frame || !frame->texture) return;
  const float w = sprite_->contentSize().width, h = sprite_->contentSize().height;
  if (w <= 0 || h <= 0) return;

  // The swept region as a fan around the middle: the start of the sweep,
  // every corner it passes, then where it ends.
  const float pi = std::numbers::pi_v<float>;
  const float sweep = 2.0f * pi * percentage_ / 100.0f;
  const Vec2 mid{w * 0.5f, h * 0.5f};
  // Finds where the ray at angle a leaves the rectangle, by the nearer of the two sides. In a 200
  // x 100 box at 45 degrees the top is nearer than the right side, giving (150, 100). Axis
  // directions skip the side they never reach, avoiding a division by zero.
  auto hit = [&](float a) {
    const Vec2 d{std::sin(a), std::cos(a)};
    float t = 1e30f;
    if (std::fabs(d.x) > 1e-6f) t = std::min(t, mid.x / std::fabs(d.x));
    if (std::fabs(d.y) > 1e-6f) t = std::min(t, mid.y / std::fabs(d.y));
    return mid + d * t;
  };
  std::vector<Vec2> rim{hit(0.0f)};
  const Vec2 corners[4] = {{w, h}, {w, 0}, {0, 0}, {0, h}};  // clockwise from the top right
  // The corners are listed by rising angle, so the rim needs no sorting. At 25 percent of a
  // square, only the top right corner is passed.
  for (const Vec2& c : corners) {
    if (clockAngle(c - mid) < sweep) rim.push_back(c);
  }
  rim.push_back(hit(std::min(sweep, 2.0f * pi)));
  // Mirroring reverses the winding, which the clipper accepts either way.
  if (reversed_) {
    for (Vec2& p : rim) p.x = w - p.x;
  }

  // Texture coordinates of a point of the trimmed picture.
  Rect dest = frame->trimmedRectInOriginal();
  // A flip also moves the trimmed area to the opposite side of the full picture, not just its
  // contents.
  if (sprite_->isFlippedX()) dest.origin.x = w - dest.maxX();
  if (sprite_->isFlippedY()) dest.origin.y = h - dest.maxY();
  const float tw = static_cast<float>(frame->texture->width());
  const float th = static_cast<float>(frame->texture->height());
  const Rect& r = frame->rect;
  auto uvOf = [&](Vec2 p) {
    float fx = (p.x - dest.minX()) / dest.size.width;
    float fy = (p.y - dest.minY()) / dest.size.height;
    if (sprite_->isFlippedX()) fx = 1.0f - fx;
    if (sprite_->isFlippedY()) fy = 1.0f - fy;
    if (!frame->rotated)
      return Vec2{(r.minX() + fx * r.size.width) / tw, (r.minY() + (1.0f - fy) * r.size.height) / th};
    // A rotated frame lies a quarter turn clockwise in the texture, while rect keeps the unturned
    // size: picture height runs along texture x and width along texture y.
    return Vec2{(r.minX() + fy * r.size.height) / tw, (r.minY() + fx * r.size.width) / th};
  };

  const Color3B tint = displayedColor();
  const Color3B own = sprite_->color();
  // The integer division rounds down: 200 tinted by 128 gives 100.
  const Color4B color{static_cast<std::uint8_t>(tint.r * own.r / 255),
                      static_cast<std::uint8_t>(tint.g * own.g / 255),
                      static_cast<std::uint8_t>(tint.b * own.b / 255),
                      static_cast<std::uint8_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f))};
  const Vec2 box[4] = {{dest.minX(), dest.minY()},
                       {dest.maxX(), dest.minY()},
                       {dest.maxX(), dest.maxY()},
                       {dest.minX(), dest.maxY()}};
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
    const SDL_Vertex tri[3] = {
        {{mid.x, mid.y}, {}, {}}, {{rim[i].x, rim[i].y}, {}, {}}, {{rim[i + 1].x, rim[i + 1].y}, {}, {}}};
    // Clipping to the trimmed area keeps the texture coordinates inside this frame's part of the
    // texture. The empty colours and coordinates in tri are ignored.
    const auto piece = PolygonClipper::clip(tri, box);
    const int base = static_cast<int>(vertices.size());
    for (const SDL_Vertex& v : piece) {
      const Vec2 p{v.position.x, v.position.y};
      vertices.push_back({p, color, uvOf(p)});
    }
    for (int k = 1; k + 1 < static_cast<int>(piece.size()); ++k)
      indices.insert(indices.end(), {base, base + k, base + k + 1});
  }
  renderer.drawTriangles(frame->texture.get(), vertices, indices, world, sprite_->blendMode());
}

}  // namespace engine
