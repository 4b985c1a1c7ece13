/*
 * Draws a Catmull-Rom curve through a list of points with two draw nodes, a wide white one behind
 * a narrow black one. The points are kept in the data, and setPoints() and addPoint() redraw the
 * whole curve through updateGraphics() after changing them.
 */
#include "game/objects/drawing/GameDrawSpline.h"

#include "game/objects/drawing/GameDrawSplineData.h"

namespace vexlo::plugin_Morvalen {

GameDrawSpline::GameDrawSpline(GameDrawSplineData* privateData) : GameObject(privateData) {}

std::shared_ptr<GameDrawSpline> GameDrawSpline::create() {
  auto front = DrawNodeEx::create(2.0f);
  front->setName("GameDrawSpline");
  auto* data = new GameDrawSplineData(front);
  // The outline is 4 wide against 2 for the front, which leaves 1 unit of white on each side.
  // Order -1 puts this child behind its parent's own drawing.
  data->outline = DrawNodeEx::create(4.0f);
  front->addChild(data->outline, -1);
  std::shared_ptr<GameDrawSpline> object(new GameDrawSpline(data));
  adopt(object);
  return object;
}

GameDrawSplineData* GameDrawSpline::splineData() {
  return static_cast<GameDrawSplineData*>(getData());
}

void GameDrawSpline::setPoints(const std::vector<Vec2f>& points) {
  auto& stored = splineData()->points;
  stored.clear();
  for (const Vec2f& p : points) stored.push_back({p.x, p.y});
  updateGraphics();
}

void GameDrawSpline::addPoint(Vec2f point) {
  splineData()->points.push_back({point.x, point.y});
  updateGraphics();
}

// Returns a converted copy in drawing order, so changing the result does not affect the line.
std::vector<Vec2f> GameDrawSpline::getPoints() {
  std::vector<Vec2f> out;
  for (const engine::Vec2& p : splineData()->points) out.emplace_back(p.x, p.y);
  return out;
}

// Both nodes must be cleared along with the points, or the old stroke would stay on screen. The
// stored colour is kept.
void GameDrawSpline::clear() {
  GameDrawSplineData* d = splineData();
  d->points.clear();
  d->front->clear();
  d->outline->clear();
}

// Only stores the value for getColor(); it triggers no redraw.
void GameDrawSpline::setColor(float r, float g, float b, float a) {
  splineData()->color.set(r, g, b, a);
}

Color4f GameDrawSpline::getColor() {
  return splineData()->color;
}

void GameDrawSpline::updateGraphics() {
  GameDrawSplineData* d = splineData();
  const std::vector<engine::Vec2> control = d->points;
  d->front->clear();
  d->outline->clear();
  // The segment count grows with the number of points, so long lines stay as smooth as short ones:
  // 4 points give 20 segments.
  const int segments = 5 * static_cast<int>(control.size());
  // The stored colour is not used: the stroke must read on any floor.
  d->outline->drawCatmullRom(control, segments, engine::Color4F{1.0f, 1.0f, 1.0f, 1.0f});
  d->front->drawCatmullRom(control, segments, engine::Color4F{0.0f, 0.0f, 0.0f, 1.0f});
}

DrawNodeEx* GameDrawSpline::getFrontNode() {
  return splineData()->front.get();
}

DrawNodeEx* GameDrawSpline::getOutlineNode() {
  return splineData()->outline.get();
}

}  // namespace vexlo::plugin_Morvalen
