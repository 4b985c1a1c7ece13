/*
 * Checks how nodes map points between their own space, their parent's space and the world, against
 * results worked out by hand. A table of set-ups is run through the forward mappings and then back
 * through the inverses, so a mistake in either direction shows up. Further tests cover conversions
 * measured from the anchor, the bounding box of turned content, refreshing of the cached transform
 * and the bare matrix arithmetic.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// The tolerance is needed because sines and cosines in float are not exact, even for 90 degrees.
// The label names the failing case in the output.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// One row of the table. The set-up gets a fresh pair of nodes that are already parent and child.
struct TransformCase {
  const char* name;
  std::function<void(Node& parent, Node& child)> setUp;
  Vec2 local;     // a point in the child's space
  Vec2 expected;  // that point in world space, worked out by hand
};

// Rotation is clockwise in a y-up world: turning by 90 sends +x to -y.
const TransformCase kCases[] = {
    {"rotated parent",
     [](Node& p, Node& c) {
       // The child's origin (10,0) turns to (0,-10), and the parent's position moves it to
       // (100,40).
       p.setPosition(100, 50);
       p.setRotation(90);
       c.setPosition(10, 0);
     },
     {0, 0},
     {100, 40}},
    {"scaled and anchored parent",
     [](Node& p, Node&) {
       // The anchor is a fraction of the content size, so the pivot is (10,5). The parent's origin
       // lies (-10,-5) from it, which the scale stretches to (-20,-15).
       p.setContentSize({20, 10});
       p.setAnchorPoint({0.5f, 0.5f});
       p.setScale(2, 3);
     },
     {0, 0},
     {-20, -15}},
    {"scaled and anchored parent, its pivot",
     [](Node& p, Node& c) {
       p.setContentSize({20, 10});
       p.setAnchorPoint({0.5f, 0.5f});
       p.setScale(2, 3);
       // The child sits on the parent's pivot, the one point that scaling leaves in place, so it
       // lands on the parent's position.
       c.setPosition(10, 5);
     },
     {0, 0},
     {0, 0}},
    // Turned 30 degrees clockwise, +y becomes (0.5, 0.866) and +x (0.866, -0.5).
    {"x rotation-skew turns the y axis only",
     [](Node& p, Node&) { p.setRotationSkewX(30); },
     {5, 10},
     {10, 8.66025f}},
    {"y rotation-skew turns the x axis only",
     [](Node& p, Node&) { p.setRotationSkewY(30); },
     {5, 3},
     {4.33013f, 0.5f}},
    {"skewed, scaled and moved parent",
     [](Node& p, Node& c) {
       // The child's (0,1) doubles to (0,2), the turned y axis makes that (1, 1.732), and the move
       // adds 100 to x.
       p.setRotationSkewX(30);
       p.setScale(2);
       p.setPosition(100, 0);
       c.setPosition(0, 1);
     },
     {0, 0},
     {101, 1.73205f}},
    {"anchored child under a rotated, scaled parent",
     [](Node& p, Node& c) {
       // The child's origin is (1,1) minus its pivot (2,2), so (-1,-1). Doubled it is (-2,-2),
       // turned by 180 it is (2,2), and the move gives (52,52).
       p.setPosition(50, 50);
       p.setRotation(180);
       p.setScale(2);
       c.setPosition(1, 1);
       c.setContentSize({4, 4});
       c.setAnchorPoint({0.5f, 0.5f});
     },
     {0, 0},
     {50 + 2, 50 + 2}},
    {"child scaled and rotated under a translated parent",
     [](Node& p, Node& c) {
       // The point (4,0) halves to (2,0), turns to (0,2), moves with the child to (5,7) and with
       // the parent to (-25,27).
       p.setPosition(-30, 20);
       c.setPosition(5, 5);
       c.setScale(0.5f);
       c.setRotation(-90);  // counter-clockwise: +x goes to +y
     },
     {4, 0},
     {-30 + 5, 20 + 5 + 2}},
};

TEST(NodeTransformTest, MapsPointsThroughRotatedScaledSkewedAndAnchoredParents) {
  for (const TransformCase& tc : kCases) {
    auto parent = std::make_shared<Node>();
    auto child = std::make_shared<Node>();
    parent->addChild(child);
    tc.setUp(*parent, *child);
    expectNear(child->toWorldSpace(tc.local), tc.expected, tc.name);
    expectNear(child->worldTransform().apply(tc.local), tc.expected, tc.name);
    // ... and back, through the inverses.
    expectNear(child->toNodeSpace(tc.expected), tc.local, tc.name);
    expectNear(child->worldToLocalTransform().apply(tc.expected), tc.local, tc.name);
    // A round trip through one level only: it needs no expected number, since whatever the local
    // transform gives must be undone by its inverse.
    const Vec2 inParent = child->localTransform().apply(tc.local);
    expectNear(child->parentToLocalTransform().apply(inParent), tc.local, tc.name);
  }
}

TEST(NodeTransformTest, AnchorRelativeConversionsMeasureFromTheAnchorPoint) {
  auto grand = std::make_shared<Node>();
  auto parent = std::make_shared<Node>();
  auto child = std::make_shared<Node>();
  grand->addChild(parent);
  parent->addChild(child);
  grand->setPosition(50, 50);
  grand->setRotation(180);
  parent->setPosition(10, 0);
  parent->setScale(2);
  child->setPosition(1, 1);
  child->setContentSize({4, 4});
  child->setAnchorPoint({0.5f, 0.5f});

  // The child's origin: (1,1) - pivot (2,2) = (-1,-1); x2 + (10,0) = (8,-2);
  // turned 180 and moved by (50,50) = (42,52).
  expectNear(child->toWorldSpace({0, 0}), {42, 52}, "origin");
  // Its anchor sits on its position: (1,1) -> (12,2) -> (38,48).
  expectNear(child->fromAnchorSpace({0, 0}), {38, 48}, "anchor");
  expectNear(child->toAnchorSpace({38, 48}), {0, 0}, "anchor back");
  // The result is in the child's own units. The world distance (4,4) from the anchor is halved and
  // turned back by 180 degrees, which gives (-2,-2), the pivot negated.
  expectNear(child->toAnchorSpace({42, 52}), {-2, -2}, "origin from the anchor");
  expectNear(child->toNodeSpace({42, 52}), {0, 0}, "origin back");
}

TEST(NodeTransformTest, BoundsInParentCoverTheTurnedContent) {
  Node node;
  node.setContentSize({20, 10});
  node.setAnchorPoint({0.5f, 0.5f});
  node.setPosition(100, 100);
  node.setRotation(90);
  const Rect r = node.boundsInParent();
  // A quarter turn about the centre (100,100) makes the 20 by 10 content 10 wide and 20 high.
  EXPECT_NEAR(r.minX(), 95, 1e-3f);
  EXPECT_NEAR(r.maxX(), 105, 1e-3f);
  EXPECT_NEAR(r.minY(), 90, 1e-3f);
  EXPECT_NEAR(r.maxY(), 110, 1e-3f);
}

TEST(NodeTransformTest, ChangesReachTheCachedTransform) {
  Node node;
  expectNear(node.toWorldSpace({1, 1}), {1, 1}, "identity");
  node.setPosition(5, 0);
  // The read just before has filled the cache, so this passes only if the setter marks the
  // transform as out of date. The same holds for each step below.
  expectNear(node.toWorldSpace({1, 1}), {6, 1}, "moved");
  node.setScale(3);
  // Scaling comes before the move: 1 times 3 plus 5 is 8, and 1 times 3 is 3.
  expectNear(node.toWorldSpace({1, 1}), {8, 3}, "scaled");
  node.setContentSize({2, 2});
  node.setAnchorPoint({1, 1});
  // The anchor (1,1) puts the pivot at the far corner (2,2), which now lies on the node's
  // position.
  expectNear(node.toWorldSpace({2, 2}), {5, 0}, "anchored");
}

TEST(AffineTest, ComposesRightToLeftAndInverts) {
  const Affine move = Affine::translation(10, 0);
  const Affine scale = Affine::scaling(2, 2);
  // The right factor is applied first: (1,1) becomes (2,2) and then (12,2). The other way round it
  // becomes (11,1) and then (22,2).
  expectNear((move * scale).apply({1, 1}), {12, 2}, "scale first");
  expectNear((scale * move).apply({1, 1}), {22, 2}, "move first");
  // The determinant is 0.21 + 2.4 = 2.61, well away from zero, so the inverse is well conditioned.
  const Affine m{0.3f, -1.2f, 2.0f, 0.7f, 5, -8};
  const Affine round = m * m.inverse();
  EXPECT_NEAR(round.a, 1, 1e-5f);
  EXPECT_NEAR(round.b, 0, 1e-5f);
  EXPECT_NEAR(round.c, 0, 1e-5f);
  EXPECT_NEAR(round.d, 1, 1e-5f);
  EXPECT_NEAR(round.tx, 0, 1e-4f);
  EXPECT_NEAR(round.ty, 0, 1e-4f);
  // A collapsed transform has no inverse; identity keeps hit tests sane.
  EXPECT_EQ(Affine::scaling(0, 1).inverse(), Affine::identity());
}

}  // namespace
}  // namespace engine
