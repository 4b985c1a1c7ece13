#pragma once
// Free geometry functions used by the collision shapes and the cut effects.
// Single precision unless a function says otherwise.
#include <vector>

#include "engine/scene/Math.h"

namespace vexlo {

// Intersection of the infinite lines (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4).
// Parallel lines divide by zero: the results are infinite or NaN.
void linesIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                       float* px, float* py);

// lo <= v <= hi.
bool inBounds(float v, float lo, float hi);

// v between a and b in either order, 0.01 tolerance on both sides (double).
bool inBoundsAB(float v, float a, float b);

// The lines' intersection is always written; true when it lies within both
// segments' ranges (0.01 tolerance).
bool segIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                     float* px, float* py);

// A vertical segment at x from y1 to y2 against a horizontal one at y from
// x1 to x2, each with its smaller bound first.
bool orthSegmentIntersection(float x, float y1, float y2, float y, float x1, float x2);

// Distance of (px, py) from the infinite line through the two points.
float pointLineDist(float x1, float y1, float x2, float y2, float px, float py);

// Box-and-line test: near the segment's ends it also accepts circles beyond
// the end but within r of the line.
bool isCircleSegIntersection(float x1, float y1, float x2, float y2, float cx, float cy, float r);

// The two crossing points of two circles; false (outputs untouched) when the
// circles are apart or one lies inside the other.
bool circle_circle_intersection(float x0, float y0, float r0, float x1, float y1, float r1, float* xi,
                                float* yi, float* xi2, float* yi2);

// Segment A-B against the circle (M, r). When out is given it is cleared and
// receives the crossing points on the segment (a tangent point twice). A
// segment wholly inside the circle gives false.
bool seg_circle_intersection(const engine::Vec2& A, const engine::Vec2& B, const engine::Vec2& M, float r,
                             std::vector<engine::Vec2>* out);

// +1 when p is left of the directed line A->B, -1 when right, 0 on it.
int pointInLineSide(const engine::Vec2& p, const engine::Vec2& A, const engine::Vec2& B);

// Writes the intersection of line AB with line PQ; true when it lies on the
// segment PQ (closed bounds; a horizontal or vertical PQ tests one axis only).
bool lineAndSegmentIntersect(const engine::Vec2& A, const engine::Vec2& B, const engine::Vec2& P,
                             const engine::Vec2& Q, engine::Vec2& out);

// Sorts by decreasing polar angle about the centroid (a convex polygon comes
// out clockwise, starting from -x) and returns the centroid. An empty list
// gives (0, 0).
engine::Vec2 sortPointsPoly(std::vector<engine::Vec2>& points);

}  // namespace vexlo
