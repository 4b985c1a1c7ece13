// Layers, gradients, draw-node shapes, clipping to a stencil and the radial
// progress display.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/HeapCounter.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GradientLayer.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

namespace engine::test {
namespace {

// Paints layers and shapes and samples pixels inside them and, in many of the tests, outside their
// edges, so that a shape of the wrong size or place is caught. Nodes are built, handed to paint()
// and sampled with at(), whose y counts up from the bottom. A DrawNode plays two parts here: it is
// painted itself, and its filled convex shapes form the stencil of a ClippingNode. Some tests
// change a node and paint it again, and nothing of the old state may remain.
class ShapesTest : public RenderFixture {};

// The direction points from the start colour to the end colour with y upwards, so {0, -1} runs
// down the layer and its start point is at the top.
struct GradientCase {
  const char* name;
  Vec2 direction;
  Vec2 startPoint, endPoint;  // design points at the two ends
};

TEST_F(ShapesTest, GradientRunsFromStartColourToEndColour) {
  const GradientCase cases[] = {
      {"top to bottom", {0, -1}, {32, 63}, {32, 0}},
      {"left to right", {1, 0}, {0, 32}, {63, 32}},
      {"bottom to top", {0, 1}, {32, 0}, {32, 63}},
      {"right to left", {-1, 0}, {63, 32}, {0, 32}},
      {"diagonal, through triangles", {1, 1}, {0, 0}, {63, 63}},
  };
  for (const GradientCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto layer = GradientLayer::create({255, 0, 0, 255}, {0, 0, 255, 255}, {64, 64}, c.direction);
    paint(*layer);
    // The tolerance allows for sampling a little inside the edge: the middle of the first of 64
    // pixels is already half a pixel along the gradient, about 2 of 255.
    EXPECT_TRUE(near(at(static_cast<int>(c.startPoint.x), static_cast<int>(c.startPoint.y)), kRed, 12));
    EXPECT_TRUE(near(at(static_cast<int>(c.endPoint.x), static_cast<int>(c.endPoint.y)), kBlue, 12));
    // The middle is an even mix in each direction, the diagonal included, which shows that the
    // gradient is spread over the whole layer.
    EXPECT_TRUE(near(at(32, 32), {128, 0, 128, 255}, 12));
  }
}

TEST_F(ShapesTest, GradientFollowsTheNodeTransformAndTint) {
  auto layer = GradientLayer::create({255, 255, 255, 255}, {0, 0, 0, 255}, {32, 64}, {0, -1});
  layer->setColor({255, 0, 0});  // the node colour tints both ends
  layer->setPosition(0, 32);
  // The layer turns about its bottom-left corner at (0, 32). Its height then runs to the right
  // over x 0 to 64 and its width downwards over y 32 to 0, so the start edge is sampled at (63,
  // 16) and the end at (0, 16).
  layer->setRotation(90);  // clockwise: the layer lies on its side, its start edge on the right
  paint(*layer);
  EXPECT_TRUE(near(at(63, 16), {255, 0, 0, 255}, 12));
  EXPECT_TRUE(near(at(0, 16), kBlack, 12));
  EXPECT_TRUE(near(at(32, 48), kBlack));  // outside the turned layer
}

TEST_F(ShapesTest, GradientEndsHaveTheirOwnOpacity) {
  auto root = ColorLayer::create({255, 255, 255, 255}, {64, 64});
  // Both ends are black and differ in opacity alone, so the white root shows through more and more
  // towards the bottom.
  auto layer = GradientLayer::create({0, 0, 0, 255}, {0, 0, 0, 0}, {64, 64}, {0, -1});
  root->addChild(layer);
  paint(*root);
  EXPECT_TRUE(near(at(32, 63), {4, 4, 4, 255}, 8));       // opaque black at the top
  EXPECT_TRUE(near(at(32, 0), {251, 251, 251, 255}, 8));  // see-through at the bottom
}

TEST_F(ShapesTest, ColourLayerTakesNodeColourAndOpacity) {
  auto root = ColorLayer::create({0, 0, 255, 255}, {64, 64});
  auto layer = ColorLayer::create({255, 0, 0, 128}, {32, 64});
  root->addChild(layer);
  paint(*root);
  // Red at 128 of 255 over opaque blue leaves 128 red and 255 - 128 = 127 blue.
  EXPECT_TRUE(near(at(10, 10), {128, 0, 127, 255}));
  EXPECT_TRUE(near(at(50, 10), kBlue));
}

TEST_F(ShapesTest, ManyTranslucentLayersInOneFrame) {
  // More sizes and colours than the renderer keeps ready-made.
  auto root = std::make_shared<Node>();
  // Each layer differs from the others in both opacity and height and has its own strip 6 wide.
  // White at opacity v over black gives grey v: for i 3 the strip starts at x 18 and must read 80.
  // The last strip ends at x 60, which leaves 62 black.
  for (int i = 0; i < 10; ++i) {
    auto layer = ColorLayer::create({255, 255, 255, static_cast<std::uint8_t>(20 + i * 20)},
                                    {6.0f, 180.0f + static_cast<float>(i)});  // big enough for a swatch
    layer->setPosition(static_cast<float>(i * 6), 0);
    root->addChild(layer);
  }
  paint(*root);
  for (int i = 0; i < 10; ++i) {
    const auto v = static_cast<std::uint8_t>(20 + i * 20);
    EXPECT_TRUE(near(at(i * 6 + 3, 20), {v, v, v, 255}, 2)) << i;
  }
  EXPECT_TRUE(near(at(62, 20), kBlack));
}

TEST_F(ShapesTest, DrawNodeShapesAndClear) {
  auto node = DrawNode::create();
  // The 6 is the full width, not a radius: the bar reaches 3 to either side of y 10, so 12 is
  // inside and 15 outside. For the dot below, 8 is a radius: y 46 is inside it and 50 is not.
  node->drawSegment({4, 10}, {60, 10}, 6, {1, 0, 0, 1});
  node->drawSolidRect({4, 30}, {20, 50}, {0, 1, 0, 1});
  node->drawDot({45, 40}, 8, {0, 0, 1, 1});
  node->drawSolidQuad({30, 55}, {40, 55}, {42, 62}, {28, 62}, {1, 1, 1, 1});
  paint(*node);
  EXPECT_TRUE(near(at(30, 10), kRed));
  EXPECT_TRUE(near(at(30, 12), kRed));  // the width spreads both ways
  EXPECT_TRUE(near(at(30, 15), kBlack));
  EXPECT_TRUE(near(at(10, 40), kGreen));
  EXPECT_TRUE(near(at(45, 40), kBlue));
  EXPECT_TRUE(near(at(45, 46), kBlue));
  EXPECT_TRUE(near(at(45, 50), kBlack));
  EXPECT_TRUE(near(at(35, 58), kWhite));
  EXPECT_EQ(node->convexShapes().size(), 3u);  // rect, dot, quad; the segment is not a stencil shape

  // clear() must drop the painted triangles as well as the stencil shapes, so the node is painted
  // again and the former green rectangle looked up.
  node->clear();
  EXPECT_TRUE(node->empty());
  paint(*node);
  EXPECT_TRUE(near(at(10, 40), kBlack));
}

TEST_F(ShapesTest, DrawNodeRedrawnAfterClearMakesNoHeapCalls) {
  // The menu's skyline clears a building and draws it again with a window's
  // colour changed: the shape lists of the first drawing are reused.
  auto node = DrawNode::create();
  auto draw = [&](float shade) {
    for (int i = 0; i < 40; ++i) {
      const float x = static_cast<float>(i % 8) * 8, y = static_cast<float>(i / 8) * 8;
      node->drawSolidRect({x, y}, {x + 6, y + 6}, {shade, 1, 0, 1});
    }
  };
  draw(1);
  const std::uint64_t before = engine::heap::allocations();
  node->clear();
  draw(0);
  EXPECT_EQ(engine::heap::allocations() - before, 0u);
  EXPECT_EQ(node->convexShapes().size(), 40u);
  paint(*node);
  EXPECT_TRUE(near(at(3, 3), kGreen));  // the second drawing's colour
}

TEST_F(ShapesTest, CatmullRomPassesThroughItsPoints) {
  auto node = DrawNode::create();
  node->setLineWidth(3);
  const Vec2 points[] = {{5, 5}, {20, 50}, {40, 20}, {58, 58}};
  node->drawCatmullRom(points, 60, {1, 1, 1, 1});
  paint(*node);
  // The first and last points are checked as well: the curve has to reach its ends, not just the
  // points between them.
  for (const Vec2& p : points) EXPECT_TRUE(near(at(static_cast<int>(p.x), static_cast<int>(p.y)), kWhite));
  EXPECT_TRUE(near(at(5, 58), kBlack));
}

TEST_F(ShapesTest, PolygonOutlineLeavesTheInsideEmpty) {
  auto node = DrawNode::create();
  const Vec2 square[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
  // A fill with zero alpha adds no inside and no stencil shape either, as the empty convexShapes()
  // below shows. The border is centred on the edges, so points on the outline are yellow.
  node->drawPolygon(square, {0, 0, 0, 0}, 2, {1, 1, 0, 1});
  paint(*node);
  EXPECT_TRUE(near(at(30, 10), {255, 255, 0, 255}));
  EXPECT_TRUE(near(at(50, 30), {255, 255, 0, 255}));
  EXPECT_TRUE(near(at(30, 30), kBlack));
  EXPECT_TRUE(node->convexShapes().empty());
}

TEST_F(ShapesTest, ClippingNodeDrawsChildrenOnlyInsideItsStencil) {
  // A diamond stencil over a white layer: the edge runs from (32, 12) to (52, 32).
  auto stencil = DrawNode::create();
  const Vec2 diamond[] = {{32, 12}, {52, 32}, {32, 52}, {12, 32}};
  stencil->drawSolidPolygon(diamond, {1, 1, 1, 1});
  auto clip = ClippingNode::create(stencil);
  auto layer = ColorLayer::create({255, 255, 255, 255}, {64, 64});
  // Turned and doubled, the layer still covers the whole diamond: its left edge leans to about x 6
  // at height 32, while the diamond's left tip is at 12. Black at the sampled points therefore
  // comes from the stencil, not from a gap in the layer.
  layer->setRotation(10);  // children's triangles are cut whatever their shape
  layer->setScale(2);
  clip->addChild(layer);
  paint(*clip);
  EXPECT_TRUE(near(at(32, 32), kWhite));
  // On the lower-right edge x - y is 20. Here it is 18, which is inside; at (44, 18) it is 26,
  // which is outside.
  EXPECT_TRUE(near(at(40, 22), kWhite));  // just inside the lower-right edge
  EXPECT_TRUE(near(at(44, 18), kBlack));  // just outside it
  EXPECT_TRUE(near(at(5, 5), kBlack));
  EXPECT_TRUE(near(at(58, 58), kBlack));

  // Moving the stencil moves the hole.
  stencil->setPosition(-20, 0);
  paint(*clip);
  // The diamond now spans x -8 to 32, so (40, 32), which was inside it before, is cut off.
  EXPECT_TRUE(near(at(12, 32), kWhite));
  EXPECT_TRUE(near(at(40, 32), kBlack));

  // A sprite child takes the triangle path under the clip too.
  stencil->setPosition(0, 0);
  clip->removeAllChildren();
  auto sprite = Sprite::createWithTexture(solidTexture(64, 64, kRed));
  clip->addChild(sprite);
  paint(*clip);
  EXPECT_TRUE(near(at(32, 32), kRed));
  EXPECT_TRUE(near(at(5, 5), kBlack));

  // No filled shape: nothing gets through.
  stencil->clear();
  // An empty stencil differs from a null one: with null the children are drawn unclipped, with no
  // filled shape they are not drawn at all.
  paint(*clip);
  EXPECT_TRUE(near(at(32, 32), kBlack));
}

// Each quarter of the percentage uncovers one quadrant, starting at the top right and going
// clockwise. Reversed, the sweep starts at the same place and goes the other way, so 25 uncovers
// the top left. The probes at 16 and 48 sit in the middles of the quadrants.
TEST_F(ShapesTest, RadialProgressSweepsClockwiseFromTwelve) {
  struct Case {
    float percent;
    bool reversed;
    bool topRight, bottomRight, bottomLeft, topLeft;
  };
  const Case cases[] = {
      {0, false, false, false, false, false}, {25, false, true, false, false, false},
      {50, false, true, true, false, false},  {75, false, true, true, true, false},
      {100, false, true, true, true, true},   {25, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.percent) + (c.reversed ? " reversed" : ""));
    auto sprite = Sprite::createWithTexture(solidTexture(64, 64, kWhite));
    auto timer = ProgressTimer::create(sprite);
    timer->setPercentage(c.percent);
    timer->setReversed(c.reversed);
    // The colour is set on the timer, not on the sprite it wraps, and must still tint the white
    // picture.
    timer->setColor({113, 200, 255});
    paint(*timer);
    const SDL_Color tint{113, 200, 255, 255};
    EXPECT_TRUE(near(at(48, 48), c.topRight ? tint : kBlack));
    EXPECT_TRUE(near(at(48, 16), c.bottomRight ? tint : kBlack));
    EXPECT_TRUE(near(at(16, 16), c.bottomLeft ? tint : kBlack));
    EXPECT_TRUE(near(at(16, 48), c.topLeft ? tint : kBlack));
  }
}

}  // namespace
}  // namespace engine::test
