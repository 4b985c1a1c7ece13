#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/DrawNode.h"

namespace vexlo {

// The draw node the game's splines, trails and skyline draw with: lines and
// Catmull-Rom curves at the node's line width, solid rectangles and filled
// quadrilaterals. Shapes accumulate until clear().
class DrawNodeEx : public engine::DrawNode {
 public:
  static std::shared_ptr<DrawNodeEx> create();
  static std::shared_ptr<DrawNodeEx> create(float lineWidth);

  // A curve through every point (the ends included); fewer than two points
  // draw nothing, two draw a straight line.
  void drawCatmullRom(std::span<const engine::Vec2> points, int segments, engine::Color4F color);
  void drawCatmullRom(const std::vector<engine::Vec2>& points, int segments, engine::Color4F color) {
    drawCatmullRom(std::span<const engine::Vec2>(points), segments, color);
  }
  // The quadrilateral a, b, c, d (in order around it), filled.
  void drawFilledQuad(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d, engine::Color4F color);
};

}  // namespace vexlo
