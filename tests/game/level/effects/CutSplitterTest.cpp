// The shared splitting step: where the line meets the picture's box, which
// corners go to which piece, and the fallback to a horizontal cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/level/effects/CutSplitter.h"

using vexlo::Vec2f;
using vexlo::plugin_Morvalen::CutOutlines;
using vexlo::plugin_Morvalen::CutSplitter;

namespace {

// x from -10 to 10, y from 0 to 30: a picture standing on its foot point.
const engine::Rect kBox(-10, 0, 20, 30);

bool contains(const std::vector<engine::Vec2>& outline, engine::Vec2 p) {
  return std::any_of(outline.begin(), outline.end(), [&](const engine::Vec2& q) {
    return std::abs(q.x - p.x) < 1e-4f && std::abs(q.y - p.y) < 1e-4f;
  });
}

struct SplitCase {
  const char* name;
  Vec2f origin;
  Vec2f slash;
  std::vector<engine::Vec2> outlineA;  // in any order
  std::vector<engine::Vec2> outlineB;
};

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, OutlinesHoldTheCutPointsAndTheCornersOfTheirSide) {
  const SplitCase& c = GetParam();
  const CutOutlines out = CutSplitter::splitBox(kBox, c.origin, c.slash);
  ASSERT_EQ(out.outlineA.size(), c.outlineA.size()) << c.name;
  ASSERT_EQ(out.outlineB.size(), c.outlineB.size()) << c.name;
  for (const auto& p : c.outlineA)
    EXPECT_TRUE(contains(out.outlineA, p)) << c.name << " A " << p.x << "," << p.y;
  for (const auto& p : c.outlineB)
    EXPECT_TRUE(contains(out.outlineB, p)) << c.name << " B " << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(Cuts, SplitTable,
                         ::testing::Values(
                             // Downwards through the middle: A is left of the directed cut from
                             // the bottom crossing to the top one.
                             SplitCase{"vertical",
                                       {0, 12},
                                       {0, -1},
                                       {{0, 0}, {0, 30}, {-10, 0}, {-10, 30}},
                                       {{0, 0}, {0, 30}, {10, 0}, {10, 30}}},
                             // Parallel to the top edge and above it: no crossing, cut through the middle.
                             SplitCase{"above",
                                       {0, 40},
                                       {1, 0},
                                       {{10, 15}, {-10, 15}, {-10, 0}, {10, 0}},
                                       {{10, 15}, {-10, 15}, {10, 30}, {-10, 30}}},
                             // Through two opposite corners: four crossings, so the middle again.
                             SplitCase{"corner",
                                       {-10, 0},
                                       {20, 30},
                                       {{10, 15}, {-10, 15}, {-10, 0}, {10, 0}},
                                       {{10, 15}, {-10, 15}, {10, 30}, {-10, 30}}},
                             // A slant through the left and right edges.
                             SplitCase{"slant",
                                       {0, 12},
                                       {10, 5},
                                       {{-10, 7}, {10, 17}, {-10, 0}, {10, 0}},
                                       {{-10, 7}, {10, 17}, {-10, 30}, {10, 30}}},
                             // Cutting off one corner: a triangle and a pentagon.
                             SplitCase{"corner off",
                                       {5, 30},
                                       {5, -5},
                                       {{10, 25}, {5, 30}, {-10, 30}, {-10, 0}, {10, 0}},
                                       {{10, 25}, {5, 30}, {10, 30}}}),
                         [](const ::testing::TestParamInfo<SplitCase>& testInfo) {
                           std::string n = testInfo.param.name;
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

TEST(CutSplitter, VerticalCutGivesHalvesWithCentresAtTheSameHeight) {
  const CutOutlines out = CutSplitter::splitBox(kBox, {0, 12}, {0, -1});
  EXPECT_FLOAT_EQ(out.centreA.y, out.centreB.y);
  EXPECT_FLOAT_EQ(out.centreA.x, -5.0f);
  EXPECT_FLOAT_EQ(out.centreB.x, 5.0f);
}

TEST(CutSplitter, OutlinesComeOutInPolygonOrder) {
  const CutOutlines out = CutSplitter::splitBox(kBox, {0, 12}, {10, 5});
  // Sorted by decreasing angle about the centroid: clockwise, so the signed
  // area is negative and no edge crosses another.
  auto area = [](const std::vector<engine::Vec2>& p) {
    float s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const auto& a = p[i];
      const auto& b = p[(i + 1) % p.size()];
      s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
  };
  EXPECT_NEAR(area(out.outlineA), -((7 + 17) / 2.0f * 20.0f), 1e-3f);
  EXPECT_NEAR(area(out.outlineB), -(20.0f * 30.0f - (7 + 17) / 2.0f * 20.0f), 1e-3f);
}

TEST(CutSplitter, CoincidingCutPointsLeaveBothOutlinesWithoutCorners) {
  // An empty box: both cut points fall on its one point, so no corner is on
  // either side and the pieces are bare lines.
  const CutOutlines out = CutSplitter::splitBox(engine::Rect(0, 0, 0, 0), {0, 0}, {1, 0});
  EXPECT_EQ(out.outlineA.size(), 2u);
  EXPECT_EQ(out.outlineB.size(), 2u);
}

}  // namespace
