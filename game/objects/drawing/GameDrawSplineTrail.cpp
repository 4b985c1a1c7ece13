/*
 * Builds a ribbon of filled quads along a queue of points, widening or narrowing evenly from the
 * oldest point to the newest. addPoint() extends it at the head and popPoint() shortens it at the
 * tail, each rebuilding the shape through updateGraphics(). Colour and thickness are only stored
 * by their setters and show at the next rebuild.
 */
#include "game/objects/drawing/GameDrawSplineTrail.h"

#include <cmath>
#include <vector>

#include "game/objects/drawing/GameDrawSplineTrailData.h"

namespace vexlo::plugin_Morvalen {

GameDrawSplineTrail::GameDrawSplineTrail(GameDrawSplineTrailData* privateData) : GameObject(privateData) {}

std::shared_ptr<GameDrawSplineTrail> GameDrawSplineTrail::create() {
  auto node = DrawNodeEx::create();
  node->setName("GameDrawSplineTrail");
  // A new trail has zero thickness and a colour with zero alpha, so both need setting before
  // anything can be seen.
  std::shared_ptr<GameDrawSplineTrail> object(new GameDrawSplineTrail(new GameDrawSplineTrailData(node)));
  adopt(object);
  return object;
}

GameDrawSplineTrailData* GameDrawSplineTrail::trailData() {
  return static_cast<GameDrawSplineTrailData*>(getData());
}

void GameDrawSplineTrail::setPoints(const std::vector<Vec2f>& points) {
  auto& stored = trailData()->points;
  stored.clear();
  for (const Vec2f& p : points) stored.push_back({p.x, p.y});
  updateGraphics();
}

void GameDrawSplineTrail::addPoint(Vec2f point) {
  trailData()->points.push_back({point.x, point.y});
  updateGraphics();
}

void GameDrawSplineTrail::popPoint() {
  GameDrawSplineTrailData* d = trailData();
  // This branch removes the last piece of the ribbon. Popping from two points to one, then to
  // none, leaves the old drawing in place because updateGraphics() returns early; one more call
  // finds the list empty and wipes it.
  if (d->points.empty()) {
    d->draw->clear();
    return;
  }
  d->points.pop_front();
  updateGraphics();
}

std::vector<Vec2f> GameDrawSplineTrail::getPoints() {
  std::vector<Vec2f> out;
  for (const engine::Vec2& p : trailData()->points) out.emplace_back(p.x, p.y);
  return out;
}

void GameDrawSplineTrail::clear() {
  trailData()->points.clear();
  trailData()->draw->clear();
}

void GameDrawSplineTrail::setColor(float r, float g, float b, float a) {
  trailData()->color.set(r, g, b, a);
}

void GameDrawSplineTrail::setHeadThickness(float thickness) {
  trailData()->headThickness = thickness;
}

void GameDrawSplineTrail::setTailThickness(float thickness) {
  trailData()->tailThickness = thickness;
}

void GameDrawSplineTrail::updateGraphics() {
  GameDrawSplineTrailData* d = trailData();
  const auto& p = d->points;
  const std::size_t n = p.size();
  // A ribbon needs two points, and the division by n - 1 below relies on this check.
  if (n < 2) return;
  std::vector<engine::Vec2>& left = d->left;
  std::vector<engine::Vec2>& right = d->right;
  left.resize(n);
  right.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The half-width at this point, from tail to head. With three points, tail 0 and head 4, it is
    // 0, 2 and 4.
    const float w = d->tailThickness + static_cast<float>(i) *
                                              (d->headThickness - d->tailThickness) /
                                              static_cast<float>(n - 1);
    // The direction runs from the previous point to the next one; the first and last points stand
    // in for their missing neighbour.
    const engine::Vec2 before = i > 0 ? p[i - 1] : p[i];
    const engine::Vec2 after = i + 1 < n ? p[i + 1] : p[i];
    const float vx = after.x - before.x;
    const float vy = after.y - before.y;
    const float length = std::sqrt(vx * vx + vy * vy);
    // Two equal neighbours give no direction; the point then has no width.
    const float ux = length > 0.0f ? -vy / length : 0.0f;
    const float uy = length > 0.0f ? vx / length : 0.0f;
    // (ux, uy) is the direction turned by 90 degrees. For direction (1, 0), point (5, 5) and w =
    // 2, the edges are (5, 7) and (5, 3).
    left[i] = {p[i].x + ux * w, p[i].y + uy * w};
    right[i] = {p[i].x - ux * w, p[i].y - uy * w};
  }
  d->draw->clear();
  const engine::Color4F fill{d->color.r, d->color.g, d->color.b, d->color.a};
  // Neighbouring quads share an edge, so the ribbon has no gaps. The corners go round the outline;
  // another order could make the quad cross itself.
  for (std::size_t i = 1; i < n; ++i)
    d->draw->drawFilledQuad(left[i - 1], left[i], right[i], right[i - 1], fill);
}

DrawNodeEx* GameDrawSplineTrail::getDrawNode() {
  return trailData()->draw.get();
}

}  // namespace vexlo::plugin_Morvalen
