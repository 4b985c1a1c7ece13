#include "engine/ui/NineSlice.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The part of a frame's picture (pixels, origin top-left of the trimmed
// picture, upright) as a quad of its texture.
TextureQuad subQuad(const SpriteFrame& frame, float sx, float sy, float sw, float sh) {
  const Rect& r = frame.rect;
  if (!frame.rotated) return {Rect(r.origin.x + sx, r.origin.y + sy, sw, sh), false};
  // Stored turned clockwise: the picture's top-left is the stored top-right.
  return {Rect(r.origin.x + r.size.height - sy - sh, r.origin.y + sx, sw, sh), true};
}

}  // namespace

Size NineSlice::naturalSize() const {
  return frame_ ? frame_->originalSize : Size();
}

void NineSlice::draw(Renderer& renderer, const Rect& dest, const Affine& world, Color4B color) const {
  if (!frame_ || !frame_->texture || color.a == 0 || dest.size.width <= 0 || dest.size.height <= 0) return;
  Texture& texture = *frame_->texture;
  const float pw = frame_->rect.size.width, ph = frame_->rect.size.height;
  if (!enabled_) {
    // Stretched whole; a trimmed picture keeps its place inside the untrimmed one.
    const Size full = frame_->originalSize;
    const Rect trim = frame_->trimmedRectInOriginal();
    const float sx = full.width > 0 ? dest.size.width / full.width : 1.0f;
    const float sy = full.height > 0 ? dest.size.height / full.height : 1.0f;
    const Rect to(dest.minX() + trim.minX() * sx, dest.minY() + trim.minY() * sy, trim.size.width * sx,
                  trim.size.height * sy);
    renderer.drawQuad(texture, subQuad(*frame_, 0, 0, pw, ph), to, world, color);
    return;
  }
  // Nine slices cut the trimmed picture; box pictures are packed untrimmed.
  // Source columns / rows: left cap, centre, right cap (pixels of the picture).
  Rect centre = capInsets_;
  if (centre.size.width <= 0 || centre.size.height <= 0) centre = Rect(pw / 3, ph / 3, pw / 3, ph / 3);
  const float l = std::clamp(centre.minX(), 0.0f, pw), r = std::clamp(pw - centre.maxX(), 0.0f, pw - l);
  const float t = std::clamp(centre.minY(), 0.0f, ph), b = std::clamp(ph - centre.maxY(), 0.0f, ph - t);
  const float srcX[3] = {0, l, pw - r}, srcW[3] = {l, pw - l - r, r};
  const float srcY[3] = {0, t, ph - b}, srcH[3] = {t, ph - t - b, b};
  // Destination: caps keep their size unless the rectangle is smaller than
  // both caps, then they shrink in proportion.
  const float kx = (l + r) > dest.size.width ? dest.size.width / (l + r) : 1.0f;
  const float ky = (t + b) > dest.size.height ? dest.size.height / (t + b) : 1.0f;
  const float dl = l * kx, dr = r * kx, dt = t * ky, db = b * ky;
  const float dstX[3] = {dest.minX(), dest.minX() + dl, dest.maxX() - dr};
  const float dstW[3] = {dl, dest.size.width - dl - dr, dr};
  // Rows top to bottom in the picture; y grows upwards on screen.
  const float dstY[3] = {dest.maxY() - dt, dest.minY() + db, dest.minY()};
  const float dstH[3] = {dt, dest.size.height - dt - db, db};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (srcW[col] <= 0 || srcH[row] <= 0 || dstW[col] <= 0 || dstH[row] <= 0) continue;
      renderer.drawQuad(texture, subQuad(*frame_, srcX[col], srcY[row], srcW[col], srcH[row]),
                        Rect(dstX[col], dstY[row], dstW[col], dstH[row]), world, color);
    }
  }
}

}  // namespace engine
