/*
 * Implements the drawing operations on a flat buffer of four bytes per pixel, row by row from the
 * top. Shapes and copies work through get, set and blend, which ignore whatever falls outside the
 * picture, so a shape may hang over the edge. Curved and slanted fills decide coverage at pixel
 * centres, then replace pixels with set or mix them in with blend. The operations that return an
 * Image leave their source unchanged.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {
int clamp255(float v) { return static_cast<int>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }
}  // namespace

// Positive f moves each channel towards white, negative f towards (10, 8, 30). With f = -0.5, a
// grey of 200 becomes (105, 104, 115).
Rgba Rgba::shade(float f) const {
  if (f >= 0)
    return Rgba(clamp255(r + (255 - r) * f), clamp255(g + (255 - g) * f), clamp255(b + (255 - b) * f), a);
  // Shadows lean towards a night blue rather than plain black.
  const float k = 1.0f + f;
  return Rgba(clamp255(r * k + 10 * -f), clamp255(g * k + 8 * -f), clamp255(b * k + 30 * -f), a);
}

Rgba Rgba::mix(Rgba x, Rgba y, float t) {
  return Rgba(clamp255(x.r + (y.r - x.r) * t), clamp255(x.g + (y.g - x.g) * t), clamp255(x.b + (y.b - x.b) * t),
              clamp255(x.a + (y.a - x.a) * t));
}

Image::Image(int width, int height, Rgba fill) : width_(width), height_(height) {
  pixels_.resize(std::size_t(width) * height * 4);
  for (int i = 0; i < width * height; ++i) {
    pixels_[i * 4 + 0] = fill.r;
    pixels_[i * 4 + 1] = fill.g;
    pixels_[i * 4 + 2] = fill.b;
    pixels_[i * 4 + 3] = fill.a;
  }
}

// Outside counts as transparent, which outline, cropped and rotated rely on when they read past
// the edge.
Rgba Image::get(int x, int y) const {
  if (!inside(x, y)) return Rgba();
  const std::uint8_t* p = &pixels_[(std::size_t(y) * width_ + x) * 4];
  return Rgba(p[0], p[1], p[2], p[3]);
}

void Image::set(int x, int y, Rgba c) {
  if (!inside(x, y)) return;
  std::uint8_t* p = &pixels_[(std::size_t(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Image::blend(int x, int y, Rgba c) {
  if (!inside(x, y) || c.a == 0) return;
  if (c.a == 255) return set(x, y, c);
  std::uint8_t* p = &pixels_[(std::size_t(y) * width_ + x) * 4];
  const float sa = c.a / 255.0f, da = p[3] / 255.0f;
  // Colours are stored unmultiplied, so the weighted sum is divided by the resulting alpha.
  // Half-transparent red over an empty pixel therefore stays full red instead of turning dark.
  const float oa = sa + da * (1 - sa);
  if (oa <= 0) return;
  auto ch = [&](int s, int d) { return clamp255((s * sa + d * da * (1 - sa)) / oa); };
  p[0] = static_cast<std::uint8_t>(ch(c.r, p[0]));
  p[1] = static_cast<std::uint8_t>(ch(c.g, p[1]));
  p[2] = static_cast<std::uint8_t>(ch(c.b, p[2]));
  p[3] = static_cast<std::uint8_t>(clamp255(oa * 255));
}

// Replaces alpha as well, so a transparent colour erases. Zero or negative sizes draw nothing.
void Image::fillRect(int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Image::blendRect(int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) blend(i, j, c);
}

void Image::frameRect(int x, int y, int w, int h, Rgba c) {
  fillRect(x, y, w, 1, c);
  fillRect(x, y + h - 1, w, 1, c);
  fillRect(x, y, 1, h, c);
  fillRect(x + w - 1, y, 1, h, c);
}

// Bresenham's method: err tracks the drift from the true line, and both ends are drawn. From (5,
// 0) to (7, 3) the pixels are (5, 0), (6, 1), (6, 2) and (7, 3).
void Image::line(int x0, int y0, int x1, int y1, Rgba c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void Image::thickLine(float x0, float y0, float x1, float y1, float width, Rgba c) {
  const float r = width / 2.0f;
  const int minX = static_cast<int>(std::floor(std::min(x0, x1) - r - 1));
  const int maxX = static_cast<int>(std::ceil(std::max(x0, x1) + r + 1));
  const int minY = static_cast<int>(std::floor(std::min(y0, y1) - r - 1));
  const int maxY = static_cast<int>(std::ceil(std::max(y0, y1) + r + 1));
  const float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      const float px = x + 0.5f - x0, py = y + 0.5f - y0;
      float t = len2 > 0 ? (px * vx + py * vy) / len2 : 0;
      // Clamping keeps the nearest point on the segment, which gives round ends. When both ends
      // coincide t is 0 and the result is a dot.
      t = std::clamp(t, 0.0f, 1.0f);
      const float dx = px - t * vx, dy = py - t * vy;
      if (dx * dx + dy * dy <= r * r + 0.01f) set(x, y, c);
    }
}

void Image::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
  for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
    for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
      // Tests the pixel's centre, so a shape with whole-number centre and radius covers the same
      // number of pixels on both sides. A zero radius draws nothing.
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) set(x, y, c);
    }
}

void Image::blendEllipse(float cx, float cy, float rx, float ry, Rgba c) {
  for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
    for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) blend(x, y, c);
    }
}

void Image::fillPolygon(const std::vector<float>& xy, Rgba c) {
  const std::size_t n = xy.size() / 2;
  if (n < 3) return;
  float minY = xy[1], maxY = xy[1];
  for (std::size_t i = 0; i < n; ++i) {
    minY = std::min(minY, xy[i * 2 + 1]);
    maxY = std::max(maxY, xy[i * 2 + 1]);
  }
  for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
    const float sy = y + 0.5f;
    std::vector<float> xs;
    for (std::size_t i = 0; i < n; ++i) {
      const float ax = xy[i * 2], ay = xy[i * 2 + 1];
      const float bx = xy[((i + 1) % n) * 2], by = xy[((i + 1) % n) * 2 + 1];
      // The half-open test counts a shared corner on the scanline once and skips level edges, so
      // crossings come in pairs and by - ay is never zero.
      if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
    }
    std::sort(xs.begin(), xs.end());
    // Crossings at 7.3 and 12.7 fill pixels 7 to 12, those whose centres lie between them. Taking
    // pairs leaves the doubly covered parts of a self-crossing shape empty.
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
      for (int x = static_cast<int>(std::ceil(xs[k] - 0.5f)); x < static_cast<int>(std::ceil(xs[k + 1] - 0.5f)); ++x)
        set(x, y, c);
  }
}

void Image::draw(const Image& src, int x, int y, bool mirror) {
  for (int j = 0; j < src.height(); ++j)
    for (int i = 0; i < src.width(); ++i) blend(x + i, y + j, src.get(mirror ? src.width() - 1 - i : i, j));
}

Image Image::mirrored() const {
  Image out(width_, height_);
  for (int j = 0; j < height_; ++j)
    for (int i = 0; i < width_; ++i) out.set(width_ - 1 - i, j, get(i, j));
  return out;
}

Image Image::scaled(int factor) const {
  Image out(width_ * factor, height_ * factor);
  for (int j = 0; j < out.height(); ++j)
    for (int i = 0; i < out.width(); ++i) out.set(i, j, get(i / factor, j / factor));
  return out;
}

Image Image::cropped(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.set(i, j, get(x + i, y + j));
  return out;
}

Image Image::rotated(float angle, float px, float py) const {
  Image out(width_, height_);
  const float c = std::cos(angle), s = std::sin(angle);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Inverse mapping: where in the source does this pixel come from?
      const float dx = x + 0.5f - px, dy = y + 0.5f - py;
      const float sx = c * dx + s * dy + px, sy = -s * dx + c * dy + py;
      // floor and not a plain cast, which would pull -0.5 to column 0 and smear the edge. Parts
      // that turn beyond the canvas are lost.
      out.set(x, y, get(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
    }
  return out;
}

void Image::outline(Rgba c) {
  // Neighbours are read from a copy, or fresh ink would count as solid and spread along the scan.
  const Image before = *this;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Alpha up to 40 counts as empty and above 100 as solid; values between neither receive ink
      // nor cause it. Diagonal neighbours do not count.
      if (before.get(x, y).a > 40) continue;
      const bool edge = before.get(x - 1, y).a > 100 || before.get(x + 1, y).a > 100 ||
                        before.get(x, y - 1).a > 100 || before.get(x, y + 1).a > 100;
      if (edge) set(x, y, c);
    }
}

// White takes on c exactly, and other colours can only get darker or stay as they are; c's alpha
// is ignored.
void Image::tint(Rgba c) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = static_cast<std::uint8_t>(pixels_[i] * c.r / 255);
    pixels_[i + 1] = static_cast<std::uint8_t>(pixels_[i + 1] * c.g / 255);
    pixels_[i + 2] = static_cast<std::uint8_t>(pixels_[i + 2] * c.b / 255);
  }
}

void Image::silhouette(Rgba c) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    if (pixels_[i + 3] == 0) continue;
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
  }
}

void Image::scaleAlpha(float f) {
  for (std::size_t i = 3; i < pixels_.size(); i += 4)
    pixels_[i] = static_cast<std::uint8_t>(clamp255(pixels_[i] * f));
}

}  // namespace assetgen
