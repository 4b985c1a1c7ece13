/*
 * Answers two questions about circles, segments and boxes: whether a pair touches, and at which
 * points the outlines cross. Touching counts one shape lying inside another, so those tests add
 * containment checks to the edge tests. The crossing functions first shift the other shape so that
 * the leading shape's own position becomes the origin, and their points stay in that shifted
 * space. The two variant functions at the end pick the overload for the kinds held.
 */
#include "game/collision/CollisionGeometry.h"

#include <array>

#include "game/objects/geometry/GeometryFunctions.h"
#include "game/objects/geometry/Rect.h"

namespace vexlo::collision {
namespace {

using Edge = std::array<Vec2f, 2>;

// The corners go round the outline, so neighbours in the array share an edge; edges relies on this
// and would return diagonals otherwise. A box at (2, 1) of size (3, 4) gives (2, 1), (5, 1), (5,
// 5), (2, 5).
std::array<Vec2f, 4> corners(const Box& b) {
  return {Vec2f(b.p.x, b.p.y), Vec2f(b.p.x + b.v.x, b.p.y), Vec2f(b.p.x + b.v.x, b.p.y + b.v.y),
          Vec2f(b.p.x, b.p.y + b.v.y)};
}

std::array<Edge, 4> edges(const Box& b) {
  const auto c = corners(b);
  return {Edge{c[0], c[1]}, Edge{c[1], c[2]}, Edge{c[2], c[3]}, Edge{c[3], c[0]}};
}

Rect rectOf(const Box& b) {
  return Rect(b.p.x, b.p.y, b.v.x, b.v.y);
}

// Squared distances against r^2 include equality.
bool within(const Vec2f& p, const Vec2f& m, float r) {
  return p.distanceSquared(m) <= r * r;
}

// The point is written even when there is no hit, so callers must look at the result before using
// it.
bool segmentsCross(const Vec2f& a1, const Vec2f& a2, const Vec2f& b1, const Vec2f& b2, Vec2f* at) {
  float px = 0.0f;
  float py = 0.0f;
  const bool hit = segIntersection(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, &px, &py);
  if (at != nullptr) *at = Vec2f(px, py);
  return hit;
}

// Adds to what the list already holds, which lets the box overloads gather four edges in one list.
// Points are not compared with earlier ones.
void appendSegmentCircle(const Vec2f& a, const Vec2f& b, const Vec2f& m, float r, std::vector<Vec2f>& out) {
  std::vector<engine::Vec2> points;
  seg_circle_intersection(vv(a), vv(b), vv(m), r, &points);
  for (const engine::Vec2& p : points) out.emplace_back(p.x, p.y);
}

// Only the corner moves; the size is the same in either space.
Box relative(const Box& b, const Vec2f& origin) {
  return Box{b.p - origin, b.v};
}

}  // namespace

// Comparing squares avoids a root. Radii 3 and 2 with centres 5 apart give 25 against 25, which
// still counts as touching.
bool touches(const Circle& a, const Circle& b) {
  const float reach = a.r + b.r;
  return a.m.distanceSquared(b.m) <= reach * reach;
}

bool touches(const Circle& c, const Segment& s) {
  const Vec2f e = s.s + s.v;
  if (seg_circle_intersection(vv(s.s), vv(e), vv(c.m), c.r, nullptr)) return true;
  return within(s.s, c.m, c.r) && within(e, c.m, c.r);  // wholly inside
}

bool touches(const Circle& c, const Box& b) {
  // The box-and-line edge test also accepts a circle off a corner that lies
  // within r of an edge's extended line: the game's hits have always been
  // measured this way.
  for (const Edge& e : edges(b))
    if (isCircleSegIntersection(e[0].x, e[0].y, e[1].x, e[1].y, c.m.x, c.m.y, c.r)) return true;
  // A corner within reach also catches a box that lies wholly inside the circle.
  for (const Vec2f& corner : corners(b))
    if (within(corner, c.m, c.r)) return true;
  // Needed for a small circle deep inside the box: with radius 1 at the middle of a 10 by 10 box
  // it is 5 away from every edge line and reaches no corner.
  return rectOf(b).containsPoint(c.m);
}

bool touches(const Segment& a, const Segment& b) {
  return segmentsCross(a.s, a.s + a.v, b.s, b.s + b.v, nullptr);  // parallel ones never cross
}

bool touches(const Segment& s, const Box& b) {
  const Vec2f e = s.s + s.v;
  for (const Edge& edge : edges(b))
    if (segmentsCross(s.s, e, edge[0], edge[1], nullptr)) return true;
  // A segment wholly inside the box crosses no edge, so its ends are tested as well.
  const Rect r = rectOf(b);
  return r.containsPoint(s.s) || r.containsPoint(e);
}

bool touches(const Box& a, const Box& b) {
  return rectOf(a).intersectsRect(rectOf(b));
}

std::vector<Vec2f> crossings(const Circle& self, const Circle& other) {
  std::vector<Vec2f> out;
  const Vec2f m = other.m - self.m;
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  if (circle_circle_intersection(0.0f, 0.0f, self.r, m.x, m.y, other.r, &x1, &y1, &x2, &y2)) {
    out.emplace_back(x1, y1);
    // When both solutions are the same point, it is listed once.
    if (Vec2f(x2, y2) != Vec2f(x1, y1)) out.emplace_back(x2, y2);
  }
  return out;
}

std::vector<Vec2f> crossings(const Circle& self, const Segment& other) {
  std::vector<Vec2f> out;
  const Vec2f s = other.s - self.m;
  appendSegmentCircle(s, s + other.v, Vec2f(), self.r, out);
  return out;
}

std::vector<Vec2f> crossings(const Circle& self, const Box& other) {
  std::vector<Vec2f> out;
  for (const Edge& e : edges(relative(other, self.m))) appendSegmentCircle(e[0], e[1], Vec2f(), self.r, out);
  return out;
}

std::vector<Vec2f> crossings(const Segment& self, const Segment& other) {
  std::vector<Vec2f> out;
  const Vec2f s = other.s - self.s;
  Vec2f at;
  if (segmentsCross(Vec2f(), self.v, s, s + other.v, &at)) out.push_back(at);
  return out;
}

std::vector<Vec2f> crossings(const Segment& self, const Circle& other) {
  std::vector<Vec2f> out;
  appendSegmentCircle(Vec2f(), self.v, other.m - self.s, other.r, out);
  return out;
}

std::vector<Vec2f> crossings(const Segment& self, const Box& other) {
  std::vector<Vec2f> out;
  for (const Edge& e : edges(relative(other, self.s))) {
    Vec2f at;
    if (segmentsCross(Vec2f(), self.v, e[0], e[1], &at)) out.push_back(at);
  }
  return out;
}

// Sides are axis-aligned, so only upright edges against level ones are tested, and parallel edges
// that overlap add no point of their own. For two 10 by 10 boxes, the other shifted by (5, 5), the
// first pass gives (5, 10) and the second (10, 5).
std::vector<Vec2f> crossings(const Box& self, const Box& other) {
  std::vector<Vec2f> out;
  const float w = self.v.x;
  const float h = self.v.y;
  const float x0 = other.p.x - self.p.x;
  const float y0 = other.p.y - self.p.y;
  const float x1 = x0 + other.v.x;
  const float y1 = y0 + other.v.y;
  // This top and bottom edge against the other's left and right edges...
  for (const float y : {h, 0.0f})
    for (const float x : {x0, x1})
      if (orthSegmentIntersection(x, y0, y1, y, 0.0f, w)) out.emplace_back(x, y);
  // ...then this right and left edge against the other's bottom and top edges.
  for (const float x : {w, 0.0f})
    for (const float y : {y0, y1})
      if (orthSegmentIntersection(x, 0.0f, h, y, x0, x1)) out.emplace_back(x, y);
  return out;
}

std::vector<Vec2f> crossings(const Box& self, const Circle& other) {
  std::vector<Vec2f> out;
  const Vec2f m = other.m - self.p;
  for (const Edge& e : edges(Box{Vec2f(), self.v})) appendSegmentCircle(e[0], e[1], m, other.r, out);
  return out;
}

std::vector<Vec2f> crossings(const Box& self, const Segment& other) {
  std::vector<Vec2f> out;
  const Vec2f s = other.s - self.p;
  for (const Edge& e : edges(Box{Vec2f(), self.v})) {
    Vec2f at;
    if (segmentsCross(e[0], e[1], s, s + other.v, &at)) out.push_back(at);
  }
  return out;
}

// Each pair is tested once, by the overload for its first kinds: the answer
// is the same whichever shape leads.
bool shapesTouch(const Shape& a, const Shape& b) {
  return std::visit(
      [](const auto& x, const auto& y) {
        if constexpr (requires { touches(x, y); })
          return touches(x, y);
        else
          return touches(y, x);
      },
      a, b);
}

// No swapping here: every ordered pair has its own overload, and the points are relative to the
// leading shape, so a swapped call would give different coordinates.
std::vector<Vec2f> shapeCrossings(const Shape& self, const Shape& other) {
  return std::visit([](const auto& x, const auto& y) { return crossings(x, y); }, self, other);
}

}  // namespace vexlo::collision
