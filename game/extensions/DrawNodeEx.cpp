#include "game/extensions/DrawNodeEx.h"

namespace vexlo {

std::shared_ptr<DrawNodeEx> DrawNodeEx::create() {
  return std::make_shared<DrawNodeEx>();
}

std::shared_ptr<DrawNodeEx> DrawNodeEx::create(float lineWidth) {
  auto node = create();
  node->setLineWidth(lineWidth);
  return node;
}

void DrawNodeEx::drawCatmullRom(std::span<const engine::Vec2> points, int segments, engine::Color4F color) {
  if (points.size() < 2) return;
  if (points.size() == 2) {
    drawLine(points[0], points[1], color);
    return;
  }
  engine::DrawNode::drawCatmullRom(points, segments < 1 ? 1 : segments, color);
}

void DrawNodeEx::drawFilledQuad(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d,
                                engine::Color4F color) {
  // Two triangles rather than a fan, so a quad that is not convex still
  // fills what its outline encloses when its diagonal a-c lies inside.
  drawTriangle(a, b, c, color);
  drawTriangle(a, c, d, color);
}

}  // namespace vexlo
