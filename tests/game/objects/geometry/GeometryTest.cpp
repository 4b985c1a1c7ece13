/*
 * Checks the value types for vectors, sizes, rectangles and colours, and the free functions for
 * lines, segments, circles and point lists. Each test builds its own small inputs, so none depends
 * on another or on their order. Comparisons are exact where a result is representable or where the
 * rounding itself is the point, and tolerant elsewhere. Much of the weight is on edges: touching
 * shapes, zero lengths, and what output arguments hold after a miss.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/objects/geometry/Geometry.h"

namespace {

using namespace vexlo;
constexpr float kPi = 3.14159265358979f;

// Dividing by a zero or vanishing length would give NaN or infinity, so such vectors must come
// back unchanged. The 3-4-5 vector shows the normal path: 3 / 5 and 4 / 5.
TEST(Vec2f, NormaliseFollowsItsRule) {
  Vec2f zero;
  zero.normalize();
  EXPECT_EQ(zero, Vec2f(0, 0));
  Vec2f v(3, 4);
  v.normalize();
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
  EXPECT_EQ(Vec2f(0, 1).getNormalized(), Vec2f(0, 1));
  Vec2f tiny(1e-38f, 0);  // length below 2e-37: left alone
  tiny.normalize();
  EXPECT_EQ(tiny, Vec2f(1e-38f, 0));
}

TEST(Vec2f, AngleIsUnsigned) {
  EXPECT_FLOAT_EQ(Vec2f::angle({1, 0}, {0, -1}), kPi / 2);
  EXPECT_FLOAT_EQ(Vec2f::angle({1, 0}, {0, 1}), kPi / 2);
  EXPECT_FLOAT_EQ(Vec2f::angle({1, 0}, {-1, 0}), kPi);
  // Also fails on NaN, which an arc cosine gives when rounding pushes its argument past 1.
  EXPECT_GE(Vec2f::angle({1, 0}, {1, 0}), 0.0f);
}

// x decides and y only breaks a tie. Equal vectors must give false, as sorting and ordered
// containers require of a less-than.
TEST(Vec2f, LessIsLexicographic) {
  struct Case {
    Vec2f a, b;
    bool less;
  };
  const Case cases[] = {{{1, 5}, {2, 0}, true},
                        {{1, 5}, {1, 6}, true},
                        {{1, 5}, {1, 5}, false},
                        {{2, 0}, {1, 5}, false},
                        {{1, 6}, {1, 5}, false}};
  for (const Case& c : cases) EXPECT_EQ(c.a < c.b, c.less) << c.a.x << "," << c.a.y;
}

TEST(Vec2f, ConstructionFromTwoPointsAndArithmetic) {
  // Two points make the vector from the first to the second: (4 - 1, 6 - 2). The two-point set
  // below follows the same order.
  EXPECT_EQ(Vec2f(Vec2f(1, 2), Vec2f(4, 6)), Vec2f(3, 4));
  Vec2f v;
  v.set(Vec2f(1, 1), Vec2f(0, 3));
  EXPECT_EQ(v, Vec2f(-1, 2));
  v.scale({2, 3});
  EXPECT_EQ(v, Vec2f(-2, 6));
  EXPECT_EQ(2.0f * v, Vec2f(-4, 12));
  EXPECT_EQ(v / 2.0f, Vec2f(-1, 3));
  EXPECT_EQ(-v, Vec2f(2, -6));
  EXPECT_FLOAT_EQ(Vec2f(0, 0).distance({3, 4}), 5.0f);
  EXPECT_FLOAT_EQ(Vec2f(1, 1).distanceSquared({4, 5}), 25.0f);
  EXPECT_NE(v, Vec2f(0, 0));
}

TEST(Vec2f, ClampRaisesThenLowers) {
  Vec2f v(-5, 50);
  v.clamp({0, 0}, {10, 10});
  EXPECT_EQ(v, Vec2f(0, 10));
}

TEST(Vec2f, RotateTurnsCounterClockwiseAboutAPoint) {
  Vec2f v(2, 1);
  // The offset from the pivot, (1, 0), turns to (0, 1), and adding the pivot back gives (1, 2).
  // The comparison has a tolerance because a float half pi is not exact.
  v.rotate({1, 1}, kPi / 2);
  EXPECT_NEAR(v.x, 1.0f, 1e-6f);
  EXPECT_NEAR(v.y, 2.0f, 1e-6f);
}

TEST(Vec2f, RotateTakesTheOffsetFromThePivotInFloat) {
  // 0.1 - 1000 rounds to -999.90002441 (a multiple of 2^-14) before the turn
  // in double, so a turn by 0 about a far pivot lands on 1638 / 16384.
  Vec2f v(0.1f, 0);
  v.rotate({1000, 0}, 0.0f);
  // This is about 0.099976, not 0.1. Only an exact comparison shows that the subtraction was done
  // in float.
  EXPECT_EQ(v.x, 1638.0f / 16384.0f);
  EXPECT_EQ(v.y, 0.0f);
}

TEST(Vec2f, SmoothMovesByTheTimeFraction) {
  Vec2f v(0, 0);
  v.smooth({10, 20}, 0.0f, 1.0f);  // no time passed: unchanged
  EXPECT_EQ(v, Vec2f(0, 0));
  // The fraction is elapsed / (elapsed + smoothing time): 1 / (1 + 3) = 0.25 of the way to (10,
  // 20).
  v.smooth({10, 20}, 1.0f, 3.0f);
  EXPECT_FLOAT_EQ(v.x, 2.5f);
  EXPECT_FLOAT_EQ(v.y, 5.0f);
}

TEST(Size, EqualsWithinFloatEpsilon) {
  // 1 + 1e-8f already rounds to 1 in float. The third case differs by exactly the float epsilon
  // and must not count as equal.
  EXPECT_TRUE(Size(1, 2).equals(Size(1 + 1e-8f, 2)));
  EXPECT_FALSE(Size(1, 2).equals(Size(1.001f, 2)));
  EXPECT_FALSE(Size(0, 0).equals(Size(1.1920929e-7f, 0)));  // strictly less
  Size s;
  s = Vec2f(3, 4);
  EXPECT_TRUE(s.equals(Size(3, 4)));
  EXPECT_TRUE((Size(2, 4) / 2.0f + Size(1, 1) - Size(0, 1)).equals(Size(2, 2)));
}

TEST(Rect, ContainsPointIncludesTheBorder) {
  const Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.containsPoint({10, 10}));
  EXPECT_TRUE(r.containsPoint({0, 0}));
  EXPECT_FALSE(r.containsPoint({10.001f, 5}));
  EXPECT_FALSE(r.containsPoint({5, -0.001f}));
}

// Borders belong to both rectangles, so contact at one corner is a hit. In the fourth case the
// other's top is at -5 + 4.99 = -0.01, just short of the base.
TEST(Rect, IntersectsWhenTouching) {
  struct Case {
    Rect other;
    bool hit;
  };
  const Case cases[] = {{Rect(10, 0, 5, 5), true},   // shared edge
                        {Rect(10, 10, 5, 5), true},  // corner
                        {Rect(10.01f, 0, 5, 5), false},
                        {Rect(0, -5, 5, 4.99f), false},
                        {Rect(2, 2, 1, 1), true}};
  for (const Case& c : cases) EXPECT_EQ(Rect(0, 0, 10, 10).intersectsRect(c.other), c.hit);
}

// Union first turns (10, 10, -10, -10) into the span 0 to 10. Merge does not, so that area is lost
// from its result: give merge only sizes that are not negative.
TEST(Rect, UnionOrdersNegativeSizesMergeDoesNot) {
  EXPECT_TRUE(Rect(10, 10, -10, -10).unionWithRect(Rect(0, 0, 1, 1)).equals(Rect(0, 0, 10, 10)));
  EXPECT_TRUE(Rect(0, 0, 2, 2).unionWithRect(Rect(5, -1, 1, 1)).equals(Rect(0, -1, 6, 3)));
  Rect m(0, 0, 2, 2);
  m.merge(Rect(5, -1, 1, 1));
  EXPECT_TRUE(m.equals(Rect(0, -1, 6, 3)));
  Rect n(10, 10, -10, -10);  // min x 10, max x 0: taken as given
  n.merge(Rect(0, 0, 1, 1));
  EXPECT_TRUE(n.equals(Rect(0, 0, 1, 1)));
}

TEST(Rect, Accessors) {
  const Rect r(1, 2, 4, 6);
  EXPECT_FLOAT_EQ(r.getMidX(), 3);
  EXPECT_FLOAT_EQ(r.getMaxX(), 5);
  EXPECT_FLOAT_EQ(r.getMidY(), 5);
  EXPECT_FALSE(r.equals(Rect(1, 2.0001f, 4, 6)));
}

TEST(Color, ConversionsDivideAndTruncate) {
  // 0.5 * 255 = 127.5 is cut to 127, not rounded to 128.
  const Color4b b = Color4f(1, 0.5f, 0, 1);
  EXPECT_EQ(b, Color4b(255, 127, 0, 255));
  EXPECT_EQ(Color4b(Color4f(0.999f, 0, 0, 0)).r, 254);
  const Color4f f = Color4b(255, 51, 0, 255);
  EXPECT_FLOAT_EQ(f.r, 1.0f);
  EXPECT_FLOAT_EQ(f.g, 0.2f);
  // Out of range and NaN are held to the byte range rather than wrapping.
  EXPECT_EQ(Color4b(Color4f(2.0f, -1.0f, std::nanf(""), 1)), Color4b(255, 0, 0, 255));
}

TEST(GeometryFunctions, LinesIntersection) {
  float x = 0, y = 0;
  linesIntersection(0, 0, 10, 10, 0, 10, 10, 0, &x, &y);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 5);
  linesIntersection(0, 0, 1, 0, 0, 1, 1, 1, &x, &y);  // parallel: no finite result
  // One non-finite coordinate is enough to mark parallel lines, so a caller has to test both.
  EXPECT_FALSE(std::isfinite(x) && std::isfinite(y));
}

TEST(GeometryFunctions, SegIntersectionToleratesOneHundredth) {
  float x, y;
  // Crossing point (5, 0); the second segment ends just short of it.
  EXPECT_TRUE(segIntersection(0, 0, 10, 0, 5, 5, 5, 0.009f, &x, &y));
  EXPECT_FLOAT_EQ(y, 0.0f);
  EXPECT_FALSE(segIntersection(0, 0, 10, 0, 5, 5, 5, 0.02f, &x, &y));
  EXPECT_TRUE(segIntersection(0, 0, 10, 10, 0, 10, 10, 0, &x, &y));
  // The lines meet at (5, 5), past the first segment's end at (1, 1). Use x and y only after
  // checking the return value.
  EXPECT_FALSE(segIntersection(0, 0, 1, 1, 0, 10, 10, 0, &x, &y));
  EXPECT_FLOAT_EQ(x, 5);  // the lines' intersection is written even on a miss
}

TEST(GeometryFunctions, BoundsTests) {
  EXPECT_TRUE(inBounds(1, 1, 2));
  EXPECT_FALSE(inBounds(0.5f, 1, 2));
  // The AB form takes its limits in either order, here 2 before 1.
  EXPECT_TRUE(inBoundsAB(1.005f, 2, 1));
  EXPECT_FALSE(inBoundsAB(0.98f, 2, 1));
  // One segment lies at 5 and spans 0 to 10, the other lies at 3 on the other axis and spans 0 to
  // 10. Starting the first span at 4 leaves 3 outside it.
  EXPECT_TRUE(orthSegmentIntersection(5, 0, 10, 3, 0, 10));
  EXPECT_FALSE(orthSegmentIntersection(5, 4, 10, 3, 0, 10));
}

TEST(GeometryFunctions, PointLineDistAndCircleSegment) {
  EXPECT_FLOAT_EQ(pointLineDist(0, 0, 10, 0, 3, 4), 4);
  EXPECT_FLOAT_EQ(pointLineDist(0, 0, 10, 0, 30, -4), 4);  // the infinite line
  EXPECT_TRUE(isCircleSegIntersection(0, 0, 10, 0, 5, 2, 2));
  EXPECT_FALSE(isCircleSegIntersection(0, 0, 10, 0, 5, 2.5f, 2));
  // The centre is on the infinite line but 3 past the segment's end, more than the radius 2.
  EXPECT_FALSE(isCircleSegIntersection(0, 0, 10, 0, 13, 0, 2));
  // Beyond the end but within r of the line and of the box: accepted.
  EXPECT_TRUE(isCircleSegIntersection(0, 0, 10, 0, 11.9f, 1.9f, 2));
}

TEST(GeometryFunctions, PointLineDistMeasuresTheFloatDirection) {
  // The direction (x2 - x1, y2 - y1) is a float vector; only its length is
  // taken in double. Then a point 3 above a horizontal line is exactly 3 away,
  // and a circle of radius 3 there touches the segment.
  struct Case {
    float x1, x2, py;
  };
  const Case cases[] = {{0.1f, 100, 3}, {0.1f, 200, 1}, {0.1f, 200, 7}, {0.1f, 100, 12}};
  for (const Case& c : cases) {
    // Exact on purpose: a distance rounded up by one step would exceed the radius py and lose the
    // touch checked next.
    EXPECT_EQ(pointLineDist(c.x1, 0, c.x2, 0, 50, c.py), c.py) << c.x1 << " " << c.x2 << " " << c.py;
    EXPECT_TRUE(isCircleSegIntersection(c.x1, 0, c.x2, 0, 50, c.py, c.py));
  }
}

TEST(GeometryFunctions, CircleCircle) {
  // The -1 values reveal any write: a miss must leave the outputs alone. For the hit, radii 5 at
  // centres 8 apart meet at x 4, at heights of plus and minus sqrt(25 - 16) = 3.
  float x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  EXPECT_FALSE(circle_circle_intersection(0, 0, 1, 5, 0, 1, &x1, &y1, &x2, &y2));
  EXPECT_FALSE(circle_circle_intersection(0, 0, 5, 1, 0, 1, &x1, &y1, &x2, &y2));  // inside
  EXPECT_EQ(x1, -1);
  ASSERT_TRUE(circle_circle_intersection(0, 0, 5, 8, 0, 5, &x1, &y1, &x2, &y2));
  EXPECT_FLOAT_EQ(x1, 4);
  EXPECT_FLOAT_EQ(y1, 3);
  EXPECT_FLOAT_EQ(x2, 4);
  EXPECT_FLOAT_EQ(y2, -3);
}

// A hit replaces the old contents of the list, here with 5 - 2 and 5 + 2. A false result either
// empties the list or leaves it as it was, so its contents mean nothing then. The list may be null
// when only the answer is wanted.
TEST(GeometryFunctions, SegmentCircle) {
  std::vector<engine::Vec2> out{{99, 99}};
  EXPECT_TRUE(seg_circle_intersection({0, 0}, {10, 0}, {5, 0}, 2, &out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FLOAT_EQ(out[0].x, 3);
  EXPECT_FLOAT_EQ(out[1].x, 7);
  EXPECT_FALSE(seg_circle_intersection({0, 0}, {10, 0}, {5, 0}, 20, &out));  // wholly inside
  EXPECT_TRUE(out.empty());
  out = {{99, 99}};
  EXPECT_FALSE(seg_circle_intersection({0, 0}, {10, 0}, {5, 5}, 2, &out));  // apart: untouched
  EXPECT_EQ(out.size(), 1u);
  EXPECT_TRUE(seg_circle_intersection({0, 0}, {10, 0}, {5, 2}, 2, &out));  // tangent: twice
  EXPECT_EQ(out.size(), 2u);
  EXPECT_TRUE(seg_circle_intersection({0, 0}, {4, 0}, {5, 0}, 2, nullptr));  // one end inside
}

TEST(GeometryFunctions, PointInLineSide) {
  // The line runs along +x from the second point to the third: 1 is its left side, -1 its right.
  // The point (5, 0) is beyond both and still counts as on it.
  EXPECT_EQ(pointInLineSide({0, 1}, {0, 0}, {1, 0}), 1);
  EXPECT_EQ(pointInLineSide({0, -1}, {0, 0}, {1, 0}), -1);
  EXPECT_EQ(pointInLineSide({5, 0}, {0, 0}, {1, 0}), 0);
}

TEST(GeometryFunctions, LineAndSegment) {
  engine::Vec2 out;
  // The first two points define an infinite line, so (5, 5) is a hit well past (1, 1); only the
  // second pair bounds the result.
  EXPECT_TRUE(lineAndSegmentIntersect({0, 0}, {1, 1}, {0, 5}, {10, 5}, out));  // horizontal PQ
  EXPECT_FLOAT_EQ(out.x, 5);
  EXPECT_FALSE(lineAndSegmentIntersect({0, 0}, {1, 1}, {6, 5}, {10, 5}, out));
  EXPECT_TRUE(lineAndSegmentIntersect({0, 0}, {1, 1}, {3, 10}, {3, 0}, out));  // vertical, reversed
  EXPECT_FLOAT_EQ(out.y, 3);
  EXPECT_TRUE(lineAndSegmentIntersect({0, 2}, {1, 2}, {0, 0}, {4, 4}, out));
  EXPECT_FALSE(lineAndSegmentIntersect({0, 6}, {1, 6}, {0, 0}, {4, 4}, out));
}

// Sorts in place by falling angle about the mean point, here 135, 45, -45 and -135 degrees, and
// returns that mean. An empty list gives (0, 0) instead of a division by zero.
TEST(GeometryFunctions, SortPointsPolyGoesClockwiseFromMinusX) {
  std::vector<engine::Vec2> square{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  const engine::Vec2 c = sortPointsPoly(square);
  EXPECT_EQ(c, engine::Vec2(0, 0));
  EXPECT_EQ(square, (std::vector<engine::Vec2>{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}));
  std::vector<engine::Vec2> none;
  EXPECT_EQ(sortPointsPoly(none), engine::Vec2(0, 0));
}

TEST(GeometryFunctions, SortPointsPolyScalesTheSumByAFloatFactor) {
  // 1/3 is worked out in double but the sum is scaled in float: 2.5 times
  // 0.33333334f rounds up to 0.83333337 (the double product gives 0.83333331).
  std::vector<engine::Vec2> triangle{{0, 0}, {2.5f, 0}, {0, 3}};
  const engine::Vec2 c = sortPointsPoly(triangle);
  EXPECT_EQ(c.x, 0.833333373f);
  // 3 * 0.33333334f rounds back to exactly 1, so only x tells the two ways of scaling apart.
  EXPECT_EQ(c.y, 1.0f);
}

TEST(GeometryFunctions, VvKeepsThePoint) {
  EXPECT_EQ(vv(Vec2f(1.5f, -2)), engine::Vec2(1.5f, -2));
}

}  // namespace
