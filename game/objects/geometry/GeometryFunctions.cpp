/*
 * Line, segment and circle tests on plain coordinates, with no state kept between calls. The
 * segment tests that report a point solve for the crossing of the infinite lines in
 * linesIntersection and then check it against coordinate ranges, so the point is written even when
 * the answer is false. The circle tests work from distances or from a quadratic along the segment,
 * and the last functions use the sign of a cross product and the angle about a centre.
 */
#include "game/objects/geometry/GeometryFunctions.h"

#include <algorithm>
#include <cmath>
#include "engine/base/PortableMath.h"

namespace vexlo {

void linesIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                       float* px, float* py) {
  // Each d is the cross product of a line's two points. For (0,0)-(2,2) and (0,2)-(2,0), d12 is 0,
  // d34 is -4 and den is -8, which gives the point (1, 1).
  const float d12 = x1 * y2 - y1 * x2;
  const float d34 = x3 * y4 - y3 * x4;
  const float den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
  *px = (d12 * (x3 - x4) - (x1 - x2) * d34) / den;
  *py = (d12 * (y3 - y4) - (y1 - y2) * d34) / den;
}

bool inBounds(float v, float lo, float hi) {
  return lo <= v && v <= hi;
}

bool inBoundsAB(float v, float a, float b) {
  // The margin keeps a flat range usable: with a and b both 5 the range is 4.99 to 5.01, so a
  // crossing that rounding moved slightly still counts.
  const double lo = std::min<double>(a, b) - 0.01;
  const double hi = std::max<double>(a, b) + 0.01;
  return lo <= v && v <= hi;
}

bool segIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                     float* px, float* py) {
  // For parallel lines the point is infinite or NaN and fails the range checks, so even
  // overlapping segments on one line give false.
  linesIntersection(x1, y1, x2, y2, x3, y3, x4, y4, px, py);
  return inBoundsAB(*px, x1, x2) && inBoundsAB(*px, x3, x4) && inBoundsAB(*py, y1, y2) &&
         inBoundsAB(*py, y3, y4);
}

bool orthSegmentIntersection(float x, float y1, float y2, float y, float x1, float x2) {
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

float pointLineDist(float x1, float y1, float x2, float y2, float px, float py) {
  // The cross product is twice the area of the triangle, and dividing by the base leaves its
  // height. For (0,0)-(4,0) and the point (1,3) that is 12 / 4 = 3.
  const float num = std::fabs((x2 - x1) * (y1 - py) - (x1 - px) * (y2 - y1));
  // The direction is a float vector; only its length is taken in double.
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return static_cast<float>(num / std::sqrt(dx * dx + dy * dy));
}

bool isCircleSegIntersection(float x1, float y1, float x2, float y2, float cx, float cy, float r) {
  return inBounds(cx, std::min(x1, x2) - r, std::max(x1, x2) + r) &&
         inBounds(cy, std::min(y1, y2) - r, std::max(y1, y2) + r) &&
         pointLineDist(x1, y1, x2, y2, cx, cy) <= r;
}

bool circle_circle_intersection(float x0, float y0, float r0, float x1, float y1, float r1, float* xi,
                                float* yi, float* xi2, float* yi2) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d > r0 + r1) return false;
  if (d < std::fabs(r0 - r1)) return false;
  // Distance from the first centre to the common chord. Radii 5 at (0,0) and (6,0) give a = 36 /
  // 12 = 3, base (3,0) and h = 4/6, hence the points (3,4) and (3,-4). h already contains the
  // division by d, so the turned centre offset needs no normalizing.
  const float a = (r0 * r0 - r1 * r1 + d * d) / (2.0f * d);
  const float baseX = x0 + dx * a / d;
  const float baseY = y0 + dy * a / d;
  const float h = std::sqrt(r0 * r0 - a * a) / d;
  const float rx = -dy * h;
  const float ry = dx * h;
  *xi = baseX + rx;
  *yi = baseY + ry;
  *xi2 = baseX - rx;
  *yi2 = baseY - ry;
  return true;
}

bool seg_circle_intersection(const engine::Vec2& A, const engine::Vec2& B, const engine::Vec2& M, float r,
                             std::vector<engine::Vec2>* out) {
  const engine::Vec2 d = B - A;
  const engine::Vec2 f = A - M;
  // Coefficients of |A + d*t - M| = r, squared, as a quadratic in t. From (0,0) to (10,0) with M
  // (5,0) and r 3: a = 100, b = -100, c = 16, disc = 3600, so t is 0.2 and 0.8 and the points are
  // (2,0) and (8,0).
  const float a = d.dot(d);
  const float b = 2.0f * f.dot(d);
  const float c = f.dot(f) - r * r;
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f) return false;
  const float root = std::sqrt(disc);
  const float t1 = (-b - root) / (2.0f * a);
  const float t2 = (-b + root) / (2.0f * a);
  // t runs from 0 at A to 1 at B. t1 is the smaller root, so the points are stored in order from A
  // to B.
  const bool hit1 = t1 >= 0.0f && t1 <= 1.0f;
  const bool hit2 = t2 >= 0.0f && t2 <= 1.0f;
  if (out) {
    out->clear();
    if (hit1) out->push_back(A + d * t1);
    if (hit2) out->push_back(A + d * t2);
  }
  return hit1 || hit2;
}

int pointInLineSide(const engine::Vec2& p, const engine::Vec2& A, const engine::Vec2& B) {
  const float s = (B.x - A.x) * (p.y - A.y) - (B.y - A.y) * (p.x - A.x);
  // The difference of the two comparisons is the sign. There is no tolerance: only an s of exactly
  // 0 counts as on the line.
  return (s > 0.0f) - (s < 0.0f);
}

bool lineAndSegmentIntersect(const engine::Vec2& A, const engine::Vec2& B, const engine::Vec2& P,
                             const engine::Vec2& Q, engine::Vec2& out) {
  linesIntersection(A.x, A.y, B.x, B.y, P.x, P.y, Q.x, Q.y, &out.x, &out.y);
  // Unlike segIntersection these bounds have no margin, so for an axis-aligned PQ the axis with a
  // single value is left out below; a rounding step there would reject a true hit.
  const float minX = std::min(P.x, Q.x), maxX = std::max(P.x, Q.x);
  const float minY = std::min(P.y, Q.y), maxY = std::max(P.y, Q.y);
  const bool inX = minX <= out.x && out.x <= maxX;
  const bool inY = minY <= out.y && out.y <= maxY;
  if (P.y == Q.y) return inX;  // horizontal: the y range is a single value
  if (P.x == Q.x) return inY;  // vertical
  return inX && inY;
}

engine::Vec2 sortPointsPoly(std::vector<engine::Vec2>& points) {
  if (points.empty()) return {};
  engine::Vec2 sum;
  for (const engine::Vec2& p : points) sum += p;
  // The factor is worked out in double; the scaling itself is in float.
  const float factor = static_cast<float>(1.0 / static_cast<double>(points.size()));
  const engine::Vec2 c(sum.x * factor, sum.y * factor);
  // The corners of a square about c come out at 135, 45, -45 and -135 degrees: top left, top
  // right, bottom right, bottom left.
  std::sort(points.begin(), points.end(), [&](const engine::Vec2& p, const engine::Vec2& q) {
    return engine::pmath::atan2(p.y - c.y, p.x - c.x) > engine::pmath::atan2(q.y - c.y, q.x - c.x);
  });
  return c;
}

}  // namespace vexlo
