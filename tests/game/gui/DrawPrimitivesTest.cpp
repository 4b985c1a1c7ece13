// The path line, the slash ribbon: what they draw and how the ribbon shrinks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/extensions/DrawNodeEx.h"
#include "game/objects/drawing/GameDrawSpline.h"
#include "game/objects/drawing/GameDrawSplineTrail.h"
#include "tests/engine/render/RenderFixture.h"

using vexlo::Vec2f;
using vexlo::plugin_Morvalen::GameDrawSpline;
using vexlo::plugin_Morvalen::GameDrawSplineTrail;

namespace {

class SplineDrawing : public engine::test::RenderFixture {};

}  // namespace

TEST_F(SplineDrawing, TwoPointsDrawABlackSegmentWithAWhiteBorderWhateverTheColour) {
  auto spline = GameDrawSpline::create();
  spline->setColor(1.0f, 0.0f, 0.0f, 1.0f);  // never shows
  spline->setPoints({{8.0f, 32.0f}, {56.0f, 32.0f}});
  paint(*spline->getNode());
  // The line runs along y = 32, so the black front covers 31 to 33 and the white outline 30 to 34.
  // Pixel row 32 is therefore black, while rows 33 and 30 lie in the border on either side.
  EXPECT_TRUE(engine::test::near(at(32, 32), engine::test::kBlack, 40));
  // Outside the 2-wide front line, inside the 4-wide outline.
  EXPECT_TRUE(engine::test::near(at(32, 33), engine::test::kWhite, 40));
  EXPECT_TRUE(engine::test::near(at(32, 30), engine::test::kWhite, 40));
  // Well beyond both: the cleared background.
  EXPECT_TRUE(engine::test::near(at(32, 40), engine::test::kBlack, 3));
  EXPECT_TRUE(engine::test::near(at(32, 24), engine::test::kBlack, 3));
  // The colour is stored and can be read back, although the drawing ignores it.
  EXPECT_EQ(spline->getColor().r, 1.0f);
  EXPECT_EQ(spline->getPoints().size(), 2u);

  spline->addPoint({56.0f, 56.0f});
  EXPECT_EQ(spline->getPoints().size(), 3u);
  // Clearing has to empty the points and both nodes; a node left filled would still be painted.
  spline->clear();
  EXPECT_TRUE(spline->getPoints().empty());
  EXPECT_TRUE(spline->getFrontNode()->empty());
  EXPECT_TRUE(spline->getOutlineNode()->empty());
}

class TrailDrawing : public engine::test::RenderFixture {
 protected:
  // The trails reach from 20 to 100, so they need this larger canvas.
  void SetUp() override { open(128, 128); }
  // One bright channel is enough, so red, blue and white trails all count as lit against the black
  // background. floor() comes before the cast because a cast alone rounds towards zero and would
  // take -0.5 for pixel 0.
  bool lit(float x, float y) const {
    // Pixel (i, j) covers [i, i + 1) x [j, j + 1).
    const SDL_Color c = at(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    return c.r > 128 || c.g > 128 || c.b > 128;
  }
  // How far the drawing reaches through `p` along the unit vector `n`, both ways.
  float extent(engine::Vec2 p, engine::Vec2 n) const {
    // Walks from p in steps of 0.5 until the first dark sample, once each way, and adds the two
    // distances, which gives the full width. The limit of 60 each way ends the walk even if
    // everything is lit.
    float reach = 0.0f;
    for (const float sign : {1.0f, -1.0f}) {
      float t = 0.0f;
      while (t < 60.0f && lit(p.x + sign * n.x * (t + 0.5f), p.y + sign * n.y * (t + 0.5f))) t += 0.5f;
      reach += t;
    }
    return reach;
  }
};

TEST_F(TrailDrawing, AWedgeIsAsWideAtItsHeadInEveryDirectionAndPointedAtItsTail) {
  struct Case {
    const char* name;
    engine::Vec2 direction;  // unit
  };
  // Makes the diagonals unit vectors, since 0.5 + 0.5 = 1; otherwise the distances along and
  // across the trail would be stretched.
  const float r = std::sqrt(0.5f);
  for (const Case& c :
       {Case{"horizontal", {1.0f, 0.0f}}, Case{"diagonal", {r, r}}, Case{"down-left", {-r, -r}}}) {
    SCOPED_TRACE(c.name);
    auto trail = GameDrawSplineTrail::create();
    // Thickness counts from the centre line to one side, so a head of 15 is 30 wide in all, and
    // half-way down a taper to 0 the trail is 15 wide.
    trail->setHeadThickness(15.0f);
    trail->setTailThickness(0.0f);
    trail->setColor(1.0f, 1.0f, 1.0f, 1.0f);
    std::vector<Vec2f> points;
    // Five points, 20 apart, from 40 before the centre to 40 behind it. The order matters: the
    // first is the oldest, the pointed tail, and the last is the head.
    for (int i = -2; i <= 2; ++i)
      points.emplace_back(64.0f + c.direction.x * 20.0f * i, 64.0f + c.direction.y * 20.0f * i);
    trail->setPoints(points);
    paint(*trail->getNode());
    const engine::Vec2 across{-c.direction.y, c.direction.x};
    auto along = [&](float k) { return engine::Vec2{64.0f + c.direction.x * k, 64.0f + c.direction.y * k}; };
    // 4 units behind the newest point: 2 x 15 less what the taper takes off there.
    EXPECT_NEAR(extent(along(36.0f), across), 27.0f, 1.5f);
    // The middle point is half as wide.
    EXPECT_NEAR(extent(along(0.0f), across), 15.0f, 1.5f);
    // The oldest end comes to a point.
    EXPECT_LT(extent(along(-39.0f), across), 2.0f);
  }
}

TEST_F(TrailDrawing, PoppingDownToNothingKeepsTheLastDrawingUntilTheEmptyTrailIsPoppedAgain) {
  auto trail = GameDrawSplineTrail::create();
  trail->setHeadThickness(5.0f);
  trail->setTailThickness(5.0f);
  trail->setColor(1.0f, 0.0f, 0.0f, 1.0f);
  trail->addPoint({20.0f, 64.0f});
  EXPECT_TRUE(trail->getDrawNode()->empty());  // a single point draws nothing
  trail->addPoint({100.0f, 64.0f});
  paint(*trail->getNode());
  EXPECT_TRUE(engine::test::near(at(60, 64), engine::test::kRed));

  trail->popPoint();
  EXPECT_EQ(trail->getPoints().size(), 1u);
  // Neither this pop nor the one before wipes the node, so the old line is still painted although
  // no point is left.
  trail->popPoint();
  EXPECT_TRUE(trail->getPoints().empty());
  paint(*trail->getNode());
  EXPECT_TRUE(engine::test::near(at(60, 64), engine::test::kRed));
  // Popping an empty trail is allowed, and it is this call that clears the node.
  trail->popPoint();
  EXPECT_TRUE(trail->getDrawNode()->empty());
  paint(*trail->getNode());
  EXPECT_TRUE(engine::test::near(at(60, 64), engine::test::kBlack));
}

TEST_F(TrailDrawing, ColourAndThicknessTakeEffectAtTheNextRedraw) {
  auto trail = GameDrawSplineTrail::create();
  trail->setHeadThickness(4.0f);
  trail->setTailThickness(4.0f);
  trail->setColor(1.0f, 0.0f, 0.0f, 1.0f);
  // The points are drawn at once with the colour and thickness set so far. The setters after this
  // only store their values, so the first painting is still red and 2 x 4 = 8 wide.
  trail->setPoints({{20.0f, 64.0f}, {100.0f, 64.0f}});
  trail->setColor(0.0f, 0.0f, 1.0f, 1.0f);
  trail->setHeadThickness(20.0f);
  trail->setTailThickness(20.0f);
  paint(*trail->getNode());
  EXPECT_TRUE(engine::test::near(at(60, 64), engine::test::kRed));
  EXPECT_NEAR(extent({60.0f, 64.0f}, {0.0f, 1.0f}), 8.0f, 1.5f);
  // Redraws the same points with the stored values: blue, and 2 x 20 = 40 wide.
  trail->updateGraphics();
  paint(*trail->getNode());
  EXPECT_TRUE(engine::test::near(at(60, 64), engine::test::kBlue));
  EXPECT_NEAR(extent({60.0f, 64.0f}, {0.0f, 1.0f}), 40.0f, 1.5f);
}
