/*
 * Turns shapes into flat-coloured triangles, gathered in one vertex list and one index list that
 * draw() hands to the renderer in a single call. Fills become fans; outlines and curves become
 * runs of thick lines. A filled polygon is also kept as a list of points for clipping, and clear()
 * moves those lists to a spare pool that drawPolygon() draws on first. Circles, caps and curves
 * are built in scratch members, so each call overwrites what the last one left there.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

Color4B toBytes(Color4F c) {
  auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the piece between them.
Vec2 catmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

}  // namespace

DrawNode::DrawNode() = default;

std::shared_ptr<DrawNode> DrawNode::create() {
  return std::make_shared<DrawNode>();
}

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back({a, color, {}});
  vertices_.push_back({b, color, {}});
  vertices_.push_back({c, color, {}});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

// Five points give the triangles 0-1-2, 0-2-3 and 0-3-4, shifted by base because earlier shapes
// share the vertex list. Fewer than three points add nothing.
void DrawNode::addFan(std::span<const Vec2> points, Color4B color) {
  if (points.size() < 3) return;
  const int base = static_cast<int>(vertices_.size());
  for (const Vec2& p : points) vertices_.push_back({p, color, {}});
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
    indices_.insert(indices_.end(), {base, base + i, base + i + 1});
  }
}

// The first point is not repeated at the end, so an outline must wrap its index to close the ring.
void DrawNode::circlePoints(Vec2 center, float radius, int segments, std::vector<Vec2>& pts) {
  segments = std::max(segments, 3);
  pts.clear();
  pts.reserve(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    pts.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
  }
}

void DrawNode::addThickLine(Vec2 from, Vec2 to, float width, Color4B color, bool roundEnds) {
  const Vec2 d = to - from;
  const float len = d.length();
  const float half = std::max(width, 0.0f) * 0.5f;
  if (half <= 0.0f) return;
  if (len > 0.0f) {
    // The normal scaled to half the width; the length test above keeps this from dividing by zero.
    // From (0,0) to (10,0) at width 4, n is (0,2) and the quad spans y from -2 to 2.
    const Vec2 n = Vec2{-d.y, d.x} * (half / len);
    const Vec2 quad[4] = {from + n, from - n, to - n, to + n};
    addFan(quad, color);
  }
  // Round ends keep joints of polylines closed; too small to matter below 3.
  if (roundEnds && width >= 3.0f) {
    const int segs = std::clamp(static_cast<int>(half * 2.0f), 6, 24);
    circlePoints(from, half, segs, cap_);
    addFan(cap_, color);
    // With no length both caps would coincide, and a translucent colour would be blended twice.
    if (len > 0.0f) {
      circlePoints(to, half, segs, cap_);
      addFan(cap_, color);
    }
  }
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4F color) {
  addThickLine(from, to, lineWidth_, toBytes(color), true);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float width, Color4F color) {
  addThickLine(from, to, width, toBytes(color), true);
}

void DrawNode::drawCatmullRom(std::span<const Vec2> points, int segments, Color4F color) {
  if (points.size() < 2) return;
  segments = std::max(segments, 1);
  const int n = static_cast<int>(points.size());
  // Repeats the end points, so the first and last pieces have the outer neighbours the formula
  // needs.
  auto at = [&](int i) { return points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))]; };
  std::vector<Vec2>& curve = curve_;
  curve.clear();
  curve.reserve(static_cast<std::size_t>(segments) + 1);
  for (int s = 0; s <= segments; ++s) {
    const float t = static_cast<float>(s) / static_cast<float>(segments) * static_cast<float>(n - 1);
    // The whole part of t picks the piece and the rest is the place within it. With 4 points and 6
    // segments, s = 3 gives t = 1.5: piece 1, halfway. The limit n - 2 makes the last sample, t =
    // 3, the end of piece 2 and not the start of a missing piece 3.
    const int i = std::min(static_cast<int>(t), n - 2);
    curve.push_back(catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t - static_cast<float>(i)));
  }
  const Color4B c = toBytes(color);
  for (std::size_t i = 0; i + 1 < curve.size(); ++i)
    addThickLine(curve[i], curve[i + 1], lineWidth_, c, true);
}

void DrawNode::drawPolygon(std::span<const Vec2> points, Color4F fill, float borderWidth, Color4F border) {
  if (points.size() < 3) return;
  // A fully transparent fill records no shape either, so it adds nothing to a stencil.
  if (fill.a > 0.0f) {
    addFan(points, toBytes(fill));
    if (spareShapes_.empty()) {
      shapes_.emplace_back(points.begin(), points.end());
      // Room for every list among the spares, so the next clear() moves
      // them there without a heap call.
      if (spareShapes_.capacity() < shapes_.size())
        spareShapes_.reserve(std::max(shapes_.size(), 2 * spareShapes_.capacity()));
    } else {
      shapes_.push_back(std::move(spareShapes_.back()));
      spareShapes_.pop_back();
      // Overwrites the old points but reuses the list's memory.
      shapes_.back().assign(points.begin(), points.end());
    }
  }
  if (borderWidth > 0.0f && border.a > 0.0f) {
    const Color4B c = toBytes(border);
    for (std::size_t i = 0; i < points.size(); ++i) {
      addThickLine(points[i], points[(i + 1) % points.size()], borderWidth, c, true);
    }
  }
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 corner, Color4F color) {
  const Vec2 pts[4] = {origin, {corner.x, origin.y}, corner, {origin.x, corner.y}};
  drawPolygon(pts, color, 0.0f, {});
}

void DrawNode::drawRect(Vec2 origin, Vec2 corner, Color4F color) {
  const Vec2 pts[4] = {origin, {corner.x, origin.y}, corner, {origin.x, corner.y}};
  const Color4B c = toBytes(color);
  for (int i = 0; i < 4; ++i) addThickLine(pts[i], pts[(i + 1) % 4], lineWidth_, c, true);
}

void DrawNode::drawSolidQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4F color) {
  const Vec2 pts[4] = {a, b, c, d};
  drawPolygon(pts, color, 0.0f, {});
}

void DrawNode::drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color) {
  const Vec2 pts[3] = {a, b, c};
  drawPolygon(pts, color, 0.0f, {});
}

void DrawNode::drawCircle(Vec2 center, float radius, int segments, Color4F color) {
  circlePoints(center, radius, segments, circle_);
  const Color4B c = toBytes(color);
  for (std::size_t i = 0; i < circle_.size(); ++i)
    addThickLine(circle_[i], circle_[(i + 1) % circle_.size()], lineWidth_, c, false);
}

void DrawNode::drawSolidCircle(Vec2 center, float radius, int segments, Color4F color) {
  circlePoints(center, radius, segments, circle_);
  drawPolygon(circle_, color, 0.0f, {});
}

void DrawNode::drawDot(Vec2 position, float radius, Color4F color) {
  // Twice the radius in segments, held between 8 and 32: radius 3 gets 8, radius 10 gets 20.
  drawSolidCircle(position, radius, std::clamp(static_cast<int>(radius * 2.0f), 8, 32), color);
}

void DrawNode::clear() {
  vertices_.clear();
  indices_.clear();
  for (auto& shape : shapes_) spareShapes_.push_back(std::move(shape));
  shapes_.clear();
}

void DrawNode::draw(Renderer& renderer, const Affine& world, float opacity) {
  if (indices_.empty()) return;
  if (opacity >= 1.0f) {
    renderer.drawTriangles(nullptr, vertices_, indices_, world);
    return;
  }
  if (opacity <= 0.0f) return;
  // Fades a copy, since scaling vertices_ in place would dim the shapes further at each draw. An
  // alpha of 200 at opacity 0.5 becomes 100.
  faded_ = vertices_;
  for (Vertex& v : faded_) v.color.a = static_cast<std::uint8_t>(std::lround(v.color.a * opacity));
  renderer.drawTriangles(nullptr, faded_, indices_, world);
}

}  // namespace engine
