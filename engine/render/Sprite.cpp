/*
 * Shows one picture, or part of one, as a scene node. Whatever a sprite is built from, be it a
 * frame, a cached name, a texture or a file, ends up as a single sprite frame passed to setFrame,
 * which also sets the node's content size. Drawing reads that frame back, applies tint, opacity
 * and mirroring, and hands one quad to the renderer.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/actions/FrameAnimation.h"

namespace engine {

Sprite::Sprite() = default;

std::shared_ptr<Sprite> Sprite::create() {
  return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::createWithFrame(SpriteFramePtr frame) {
  auto s = create();
  s->setFrame(std::move(frame));
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithFrameName(const std::string& name) {
  auto frame = SpriteFrameCache::shared().find(name);
  return frame ? createWithFrame(std::move(frame)) : nullptr;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
  if (!texture) return nullptr;
  auto s = create();
  s->setTexture(std::move(texture));
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture, const Rect& rect) {
  if (!texture) return nullptr;
  auto s = create();
  s->setTexture(std::move(texture), rect);
  return s;
}

std::shared_ptr<Sprite> Sprite::createWithFile(const std::string& path) {
  return createWithTexture(TextureCache::shared().load(path));
}

// The node takes the untrimmed size, so trimmed frames of one animation keep their layout. A null
// frame leaves an empty node of size zero that draw skips.
void Sprite::setFrame(SpriteFramePtr frame) {
  frame_ = std::move(frame);
  setContentSize(frame_ ? frame_->originalSize : Size{});
}

bool Sprite::setFrameByName(const std::string& name) {
  auto frame = SpriteFrameCache::shared().find(name);
  if (!frame) return false;
  setFrame(std::move(frame));
  return true;
}

void Sprite::setTexture(TexturePtr texture) {
  if (!texture) {
    setFrame(nullptr);
    return;
  }
  // Measured before the move below, which leaves texture null.
  const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  setTexture(std::move(texture), whole);
}

void Sprite::setTexture(TexturePtr texture, const Rect& rect) {
  if (!texture) {
    setFrame(nullptr);
    return;
  }
  auto frame = std::make_shared<SpriteFrame>();
  // The name must be read before the next line moves the texture away.
  frame->name = texture->name();
  frame->texture = std::move(texture);
  frame->rect = rect;
  frame->originalSize = rect.size;
  setFrame(std::move(frame));
}

std::shared_ptr<FrameAnimation> Sprite::makeAnimation(std::vector<SpriteFramePtr> frames, float delay) {
  // Taken first because the capture below empties frames, and argument evaluation order is not
  // fixed.
  const std::size_t count = frames.size();
  return std::make_shared<FrameAnimation>(
      count, delay, [frames = std::move(frames)](Node& target, std::size_t i) {
        if (auto* sprite = dynamic_cast<Sprite*>(&target); sprite && i < frames.size())
          sprite->setFrame(frames[i]);
      });
}

void Sprite::draw(Renderer& renderer, const Affine& world, float opacity) {
  if (!frame_ || !frame_->texture) return;
  const Color3B c = displayedColor();
  // Clamped as fmin(fmax(opacity, 0), 1) and rounded as std::lround (the
  // sum is exact in double), without calls into the C library per sprite.
  const float clamped = opacity > 0.0f ? (opacity < 1.0f ? opacity : 1.0f) : 0.0f;
  // Opacity 0.5 gives 127.5, plus 0.5 is 128; 0.001 gives 0.755, which truncates to 0, so nothing
  // is drawn.
  const auto alpha = static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(clamped * 255.0f) + 0.5));
  if (alpha == 0) return;
  Rect dest = frame_->trimmedRectInOriginal();
  // Mirroring flips the trimmed picture's place inside the untrimmed one too.
  const Size full = contentSize();
  // The gap on the right becomes the gap on the left: in a width of 100, a picture spanning 10 to
  // 40 moves to 60.
  if (flipX_) dest.origin.x = full.width - dest.maxX();
  if (flipY_) dest.origin.y = full.height - dest.maxY();
  const TextureQuad quad{frame_->rect, frame_->rotated, flipX_, flipY_};
  renderer.drawQuad(*frame_->texture, quad, dest, world, {c.r, c.g, c.b, alpha}, blend_);
}

}  // namespace engine
