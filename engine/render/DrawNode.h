#pragma once
// Shapes drawn in flat colours: lines with a width, Catmull-Rom curves,
// polygons (filled and outlined), rectangles, quadrilaterals, circles, dots.
// Shapes accumulate until clear(). Its filled convex shapes also serve as a
// clipping node's stencil.
#include <memory>
#include <span>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
 public:
  DrawNode();
  static std::shared_ptr<DrawNode> create();

  // Width of drawLine / drawCatmullRom / outlines, in node units (default 1).
  float lineWidth() const { return lineWidth_; }
  void setLineWidth(float width) { lineWidth_ = width > 0.0f ? width : 1.0f; }

  void drawLine(Vec2 from, Vec2 to, Color4F color);
  // A segment `width` wide with round ends.
  void drawSegment(Vec2 from, Vec2 to, float width, Color4F color);
  // A curve through every point (the ends included), `segments` pieces long.
  void drawCatmullRom(std::span<const Vec2> points, int segments, Color4F color);
  // Filled when fill.a > 0; outlined when borderWidth > 0. Fill assumes a
  // convex polygon (a fan from the first point).
  void drawPolygon(std::span<const Vec2> points, Color4F fill, float borderWidth, Color4F border);
  void drawSolidPolygon(std::span<const Vec2> points, Color4F fill) { drawPolygon(points, fill, 0.0f, {}); }
  void drawSolidRect(Vec2 origin, Vec2 corner, Color4F color);
  void drawRect(Vec2 origin, Vec2 corner, Color4F color);
  void drawSolidQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4F color);
  void drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color);
  void drawCircle(Vec2 center, float radius, int segments, Color4F color);
  void drawSolidCircle(Vec2 center, float radius, int segments, Color4F color);
  void drawDot(Vec2 position, float radius, Color4F color);
  void clear();

  bool empty() const { return indices_.empty(); }
  // Every filled convex shape drawn so far, in node space.
  const std::vector<std::vector<Vec2>>& convexShapes() const { return shapes_; }

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 private:
  void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
  void addFan(std::span<const Vec2> points, Color4B color);
  void addThickLine(Vec2 from, Vec2 to, float width, Color4B color, bool roundEnds);
  // The points of a circle into `out` (its memory kept from call to call).
  static void circlePoints(Vec2 center, float radius, int segments, std::vector<Vec2>& out);

  float lineWidth_ = 1.0f;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<std::vector<Vec2>> shapes_;
  // Lists of shapes cleared away, reused by the next shapes; and the points of
  // circles, of round line ends and of curves: a redraw allocates nothing.
  std::vector<std::vector<Vec2>> spareShapes_;
  std::vector<Vec2> circle_, cap_, curve_;
  std::vector<Vertex> faded_;
};

}  // namespace engine
