#pragma once
// An RGBA picture with the few drawing operations the procedural art needs.
// Coordinates are pixels, x right and y DOWN (row 0 is the top row), as in
// the files written.
#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr Rgba() = default;
  constexpr Rgba(int r_, int g_, int b_, int a_ = 255)
      : r(static_cast<std::uint8_t>(r_)), g(static_cast<std::uint8_t>(g_)), b(static_cast<std::uint8_t>(b_)),
        a(static_cast<std::uint8_t>(a_)) {}
  bool operator==(const Rgba&) const = default;
  // Lighter (f > 0) or darker (f < 0), keeping alpha; f in -1..1.
  Rgba shade(float f) const;
  Rgba withAlpha(int alpha) const { return Rgba(r, g, b, alpha); }
  static Rgba mix(Rgba a, Rgba b, float t);
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgba fill = Rgba());

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgba get(int x, int y) const;
  void set(int x, int y, Rgba c);    // replaces (clipped)
  void blend(int x, int y, Rgba c);  // source-over (clipped)

  void fillRect(int x, int y, int w, int h, Rgba c);
  void blendRect(int x, int y, int w, int h, Rgba c);
  void frameRect(int x, int y, int w, int h, Rgba c);
  void line(int x0, int y0, int x1, int y1, Rgba c);
  // A line drawn with a round brush of the given diameter.
  void thickLine(float x0, float y0, float x1, float y1, float width, Rgba c);
  void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
  void blendEllipse(float cx, float cy, float rx, float ry, Rgba c);
  void fillPolygon(const std::vector<float>& xy, Rgba c);  // x0,y0,x1,y1,...

  // Copies another picture in (source-over), optionally mirrored.
  void draw(const Image& src, int x, int y, bool mirror = false);
  Image mirrored() const;
  Image scaled(int factor) const;  // nearest neighbour, for review pictures
  Image cropped(int x, int y, int w, int h) const;
  // Turned by angle (radians, clockwise on screen) about (px, py), nearest neighbour, same size.
  Image rotated(float angle, float px, float py) const;
  // A 1-pixel outline in c around every opaque pixel (drawn on transparent neighbours).
  void outline(Rgba c);
  // Multiplies every opaque pixel's colour (keeps alpha).
  void tint(Rgba c);
  // Replaces every opaque pixel's colour with c, keeping alpha.
  void silhouette(Rgba c);
  void scaleAlpha(float f);

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace assetgen
