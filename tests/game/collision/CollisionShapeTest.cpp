// Shape against shape, every pair of kinds in both orders, outside any
// manager (positions are local positions then).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/collision/CollisionShapeCircle.h"
#include "game/collision/CollisionShapeLineSegment.h"
#include "game/collision/CollisionShapeRectangle.h"

namespace {

using vexlo::CollisionInfo;
using vexlo::CollisionShape;
using vexlo::CollisionShapeCircle;
using vexlo::CollisionShapeLineSegment;
using vexlo::CollisionShapeRectangle;
using vexlo::Rect;
using vexlo::Vec2f;

// Returned as the base type, so calls on the result go through the virtual interface.
std::unique_ptr<CollisionShape> circle(float x, float y, float r) {
  return std::make_unique<CollisionShapeCircle>(Vec2f(x, y), r);
}
// Takes two end points, while the shape itself is built from a start and a vector: segment(-5, 5,
// 15, 5) becomes position (-5, 5) with vector (20, 0).
std::unique_ptr<CollisionShape> segment(float x1, float y1, float x2, float y2) {
  return std::make_unique<CollisionShapeLineSegment>(Vec2f(x1, y1), Vec2f(x2 - x1, y2 - y1));
}
std::unique_ptr<CollisionShape> rect(float x, float y, float w, float h) {
  return std::make_unique<CollisionShapeRectangle>(Vec2f(x, y), Vec2f(w, h));
}

// A shape kind the tests do not know.
class OtherShape : public CollisionShape {
 public:
  OtherShape() : CollisionShape(Vec2f()) {}
  // Answers true, and getCollisionPoints gives one point, so a shape that passed the question on
  // to an unknown kind would be caught by the tests expecting false and an empty list.
  bool checkCollision(CollisionShape*, CollisionInfo*) override { return true; }
  std::vector<Vec2f> getCollisionPoints(CollisionShape*) override { return {Vec2f()}; }
  Rect getBoundingBox() override { return Rect(); }
};

// Owns both shapes, so the raw pointers a check writes into CollisionInfo stay valid as long as
// the case does. It can be moved but not copied.
struct PairCase {
  const char* name;
  std::unique_ptr<CollisionShape> a;
  std::unique_ptr<CollisionShape> b;
  bool touch;
};

std::vector<PairCase> pairCases() {
  std::vector<PairCase> cases;
  auto add = [&](const char* name, std::unique_ptr<CollisionShape> a, std::unique_ptr<CollisionShape> b,
                 bool t) {
    cases.push_back(PairCase{name, std::move(a), std::move(b), t});
  };
  add("circles exactly 10 apart", circle(0, 0, 5), circle(10, 0, 5), true);
  // The radii add up to 10: a distance of exactly 10 counts as touching, 10.001 does not.
  add("circles 10.001 apart", circle(0, 0, 5), circle(10.001f, 0, 5), false);
  add("circle inside circle", circle(0, 0, 5), circle(1, 1, 1), true);
  add("segment through circle", circle(5, 0, 2), segment(0, 0, 10, 0), true);
  // Neither end reaches the outline, so looking for crossings alone would miss this touch.
  add("segment wholly inside circle", circle(0, 0, 5), segment(-1, 0, 1, 1), true);
  add("segment leaving circle", circle(0, 0, 5), segment(0, 0, 10, 0), true);
  add("segment beside circle", circle(0, 0, 5), segment(-10, 6, 10, 6), false);
  add("zero-length segment inside circle", circle(0, 0, 5), segment(1, 1, 1, 1), true);
  add("zero-length segment outside circle", circle(0, 0, 5), segment(9, 9, 9, 9), false);
  add("circle over rectangle edge", circle(5, -1, 2), rect(0, 0, 10, 10), true);
  // The corner is about 1.13 away, more than the radius of 1, yet a touch is expected because the
  // centre is only 0.8 outside each edge line. A test by true distance to the corner would change
  // this answer.
  add("circle off the corner, within r of the edge line", circle(-0.8f, -0.8f, 1), rect(0, 0, 10, 10), true);
  // The x offset of 0.9 is still below the radius; it is the y offset of 1.1 that exceeds it and
  // makes this a miss.
  add("circle off the corner, beyond both edge bands", circle(-0.9f, -1.1f, 1), rect(0, 0, 10, 10), false);
  add("circle inside rectangle", circle(5, 5, 1), rect(0, 0, 10, 10), true);
  add("circle away from rectangle", circle(15, 5, 1), rect(0, 0, 10, 10), false);
  add("crossing segments", segment(0, 0, 10, 10), segment(0, 10, 10, 0), true);
  // A gap of 0.005 still counts as a crossing and the 0.02 of the next case does not, so the
  // tolerance lies between the two. The segment and edge cases below pin the same limits.
  add("segments crossing 0.005 beyond an end", segment(0, 0, 4.995f, 0), segment(5, -5, 5, 5), true);
  add("segments 0.02 apart", segment(0, 0, 4.98f, 0), segment(5, -5, 5, 5), false);
  add("parallel segments", segment(0, 0, 10, 0), segment(0, 1, 10, 1), false);
  // Parallel segments never touch here, even when they lie on one line and share the stretch from
  // x = 5 to x = 10.
  add("collinear overlapping segments", segment(0, 0, 10, 0), segment(5, 0, 15, 0), false);
  add("segment ending 0.005 short of an edge", segment(-5, 5, -0.005f, 5), rect(0, 0, 10, 10), true);
  add("segment ending 0.02 short of an edge", segment(-5, 5, -0.02f, 5), rect(0, 0, 10, 10), false);
  add("segment inside rectangle", segment(2, 2, 8, 3), rect(0, 0, 10, 10), true);
  add("segment across rectangle", segment(-5, 5, 15, 5), rect(0, 0, 10, 10), true);
  add("segment beside rectangle", segment(-5, 11, 15, 11), rect(0, 0, 10, 10), false);
  // Bounds are inclusive: a shared edge, or even a single shared corner, is a touch.
  add("rectangles sharing an edge", rect(0, 0, 10, 10), rect(10, 0, 5, 5), true);
  add("rectangles sharing a corner", rect(0, 0, 10, 10), rect(10, 10, 5, 5), true);
  add("rectangles apart", rect(0, 0, 10, 10), rect(10.5f, 0, 5, 5), false);
  add("rectangle inside rectangle", rect(0, 0, 10, 10), rect(2, 2, 1, 1), true);
  return cases;
}

TEST(CollisionShape, EveryPairGivesTheSameAnswerInBothOrders) {
  for (PairCase& c : pairCases()) {
    SCOPED_TRACE(c.name);
    CollisionInfo ab;
    EXPECT_EQ(c.a->checkCollision(c.b.get(), &ab), c.touch);
    // A fresh info for the swapped call, so pointers left by the first call cannot satisfy the
    // checks below.
    CollisionInfo ba;
    EXPECT_EQ(c.b->checkCollision(c.a.get(), &ba), c.touch);
    if (c.touch) {
      // `shape` is the object the check was called on and `otherShape` its argument, so the two
      // trade places when the order is swapped.
      EXPECT_EQ(ab.shape, c.a.get());
      EXPECT_EQ(ab.otherShape, c.b.get());
      EXPECT_EQ(ba.shape, c.b.get());
      EXPECT_EQ(ba.otherShape, c.a.get());
    } else {
      EXPECT_EQ(ab.shape, nullptr);
      EXPECT_EQ(ab.otherShape, nullptr);
    }
    // The info is optional: passing null must not change the answer.
    EXPECT_EQ(c.a->checkCollision(c.b.get(), nullptr), c.touch);
  }
}

TEST(CollisionShape, NullOrUnknownOtherFailsAndLeavesInfoAlone) {
  OtherShape other;
  std::unique_ptr<CollisionShape> shapes[] = {circle(0, 0, 5), segment(0, 0, 1, 1), rect(0, 0, 1, 1)};
  for (auto& shape : shapes) {
    // Filled with a non-null marker, so that any write shows up, including a reset to null.
    CollisionInfo info{&other, &other};
    EXPECT_FALSE(shape->checkCollision(nullptr, &info));
    EXPECT_EQ(info.shape, &other);
    EXPECT_EQ(info.otherShape, &other);
    EXPECT_FALSE(shape->checkCollision(&other, &info));
    EXPECT_EQ(info.shape, &other);
    EXPECT_TRUE(shape->getCollisionPoints(&other).empty());
    EXPECT_TRUE(shape->getCollisionPoints(nullptr).empty());
  }
}

// Compares the order as well as the values, so the expected lists fix the order of the points. The
// size check comes first because the loop indexes both vectors; when it fails it leaves only this
// helper, and the calling test goes on.
void expectPoints(const std::vector<Vec2f>& got, const std::vector<Vec2f>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << i;
  }
}

TEST(CollisionShape, EqualRectanglesListAllEightEdgeCrossings) {
  auto a = rect(3, 4, 10, 6);
  auto b = rect(3, 4, 10, 6);
  // Each of the four edges meets the two perpendicular edges of the other rectangle, so every
  // corner is listed twice; parallel edges add nothing. The edges come in the order y = 6, y = 0,
  // x = 10, x = 0, measured from a's position (3, 4).
  expectPoints(a->getCollisionPoints(b.get()),
               {{0, 6}, {10, 6}, {0, 0}, {10, 0}, {10, 0}, {10, 6}, {0, 0}, {0, 6}});
}

TEST(CollisionShape, RectangleCrossingsComeInEdgeOrderRelativeToTheCorner) {
  auto a = rect(10, 10, 10, 10);
  auto b = rect(15, 5, 10, 10);  // overlaps a's lower right quarter
  // The outlines cross at (15, 10) and (20, 15). Subtracting a's corner (10, 10) gives these
  // values, while b's corner (15, 5) gives those of the next check, in b's own edge order.
  expectPoints(a->getCollisionPoints(b.get()), {{5, 0}, {10, 5}});
  expectPoints(b->getCollisionPoints(a.get()), {{5, 10}, {0, 5}});
  EXPECT_TRUE(a->getCollisionPoints(rect(12, 12, 2, 2).get()).empty());  // inside: no crossing
}

TEST(CollisionShape, SegmentAndCircleCrossings) {
  auto s = segment(0, 0, 10, 0);
  auto c = circle(5, 0, 2);
  expectPoints(s->getCollisionPoints(c.get()), {{3, 0}, {7, 0}});   // from the segment's start
  expectPoints(c->getCollisionPoints(s.get()), {{-2, 0}, {2, 0}});  // from the centre
  auto inside = segment(-1, 0, 1, 1);
  auto big = circle(0, 0, 5);
  // A touch does not promise any points: the segment lies within the circle, so the check is true
  // while both lists are empty.
  EXPECT_TRUE(inside->checkCollision(big.get(), nullptr));
  EXPECT_TRUE(big->getCollisionPoints(inside.get()).empty());
  EXPECT_TRUE(inside->getCollisionPoints(big.get()).empty());
}

TEST(CollisionShape, CircleCrossings) {
  auto a = circle(10, 10, 5);
  // The centres are 8 apart, so the crossings lie 4 along that line and sqrt(25 - 16) = 3 to
  // either side of it.
  expectPoints(a->getCollisionPoints(circle(18, 10, 5).get()), {{4, 3}, {4, -3}});
  expectPoints(a->getCollisionPoints(circle(20, 10, 5).get()), {{5, 0}});  // tangent: once
  EXPECT_TRUE(a->getCollisionPoints(circle(30, 10, 5).get()).empty());
  // Only the edge at x = 13 is in reach, 3 from the centre, which leaves sqrt(25 - 9) = 4 up and
  // down. From the rectangle's corner (13, 0) the same points are (0, 14) and (0, 6).
  expectPoints(a->getCollisionPoints(rect(13, 0, 10, 20).get()), {{3, 4}, {3, -4}});
  auto r = rect(13, 0, 10, 20);
  expectPoints(r->getCollisionPoints(a.get()), {{0, 14}, {0, 6}});
}

TEST(CollisionShape, SegmentCrossingsWithSegmentsAndRectangles) {
  auto s = segment(2, 2, 12, 12);
  expectPoints(s->getCollisionPoints(segment(2, 12, 12, 2).get()), {{5, 5}});
  EXPECT_TRUE(s->getCollisionPoints(segment(3, 2, 13, 12).get()).empty());  // parallel
  auto across = segment(-5, 5, 15, 5);
  auto r = rect(0, 0, 10, 10);
  // The order follows the rectangle's edges, not the distance from the segment's start, so the
  // farther point comes first.
  expectPoints(across->getCollisionPoints(r.get()), {{15, 0}, {5, 0}});  // right edge, then left edge
  expectPoints(r->getCollisionPoints(across.get()), {{10, 5}, {0, 5}});
}

TEST(CollisionShape, BoundingBoxes) {
  EXPECT_TRUE(circle(5, 6, 2)->getBoundingBox().equals(Rect(3, 4, 4, 4)));
  // The vector (-6, 6) runs backwards in x; the box still starts at the smallest corner and has a
  // positive size.
  EXPECT_TRUE(segment(10, 2, 4, 8)->getBoundingBox().equals(Rect(4, 2, 6, 6)));
  EXPECT_TRUE(segment(1, 9, 3, 1)->getBoundingBox().equals(Rect(1, 1, 2, 8)));
  EXPECT_TRUE(rect(1, 2, 3, 4)->getBoundingBox().equals(Rect(1, 2, 3, 4)));
}

TEST(CollisionShape, AccessorsChangeTheTests) {
  CollisionShapeCircle c(Vec2f(0, 0), 1);
  CollisionShapeRectangle r(Vec2f(3, -1), Vec2f(2, 2));
  EXPECT_FALSE(c.checkCollision(&r, nullptr));
  // With radius 1 the circle ends 2 short of the rectangle's edge at x = 3; with radius 3 it just
  // reaches it, which counts as touching.
  c.setR(3);
  EXPECT_EQ(c.getR(), 3);
  EXPECT_TRUE(c.checkCollision(&r, nullptr));
  r.setPosition(Vec2f(30, 0));
  EXPECT_FALSE(c.checkCollision(&r, nullptr));
  r.setV(Vec2f(-40, 1));  // the rectangle now spans back over the circle
  // The negative width is returned as it was set, not turned into a positive one with a moved
  // corner.
  EXPECT_EQ(r.getV(), Vec2f(-40, 1));
  CollisionShapeLineSegment s(Vec2f(0, 5), Vec2f(1, 0));
  EXPECT_FALSE(s.checkCollision(&c, nullptr));
  // The segment first lies at y = 5, outside the radius of 3; now it runs from (0, 5) to (0, -5),
  // through the centre. Its position stays as it was.
  s.setV(Vec2f(0, -10));
  EXPECT_TRUE(s.checkCollision(&c, nullptr));
  EXPECT_EQ(s.getPosition(), Vec2f(0, 5));
}

}  // namespace
