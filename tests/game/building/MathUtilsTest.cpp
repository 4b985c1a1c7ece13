#include "game/building/MathUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MaxRectCase {
  const char* name;
  std::vector<std::vector<int>> grid;  // row 0 first
  vexlo::Rect expected;
};

class MaxRect : public ::testing::TestWithParam<MaxRectCase> {};

TEST_P(MaxRect, FindsTheFirstLargestRectangle) {
  const MaxRectCase& c = GetParam();
  const vexlo::Rect r = MathUtils::maxRect(c.grid);
  EXPECT_EQ(r.origin.x, c.expected.origin.x);
  EXPECT_EQ(r.origin.y, c.expected.origin.y);
  EXPECT_EQ(r.size.width, c.expected.size.width);
  EXPECT_EQ(r.size.height, c.expected.size.height);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, MaxRect,
    ::testing::Values(MaxRectCase{"empty", {}, {0, 0, 0, 0}},
                      MaxRectCase{"zeros", {{0, 0}, {0, 0}}, {0, 0, 0, 0}},
                      MaxRectCase{"single", {{1}}, {0, 0, 1, 1}},
                      MaxRectCase{"full_3_by_2", {{1, 1, 1}, {1, 1, 1}}, {0, 0, 3, 2}},
                      // Three cells in row 0, two above them: the 2 by 2 beats the 3 by 1.
                      MaxRectCase{"l_of_3_plus_2", {{1, 1, 1}, {1, 1, 0}}, {0, 0, 2, 2}},
                      // A column of three with one cell beside the lowest: 1 by 3 beats 2 by 1.
                      MaxRectCase{"l_upright", {{1, 1}, {1, 0}, {1, 0}}, {0, 0, 1, 3}},
                      // Three rectangles of area 2; the rightmost column is scanned first.
                      MaxRectCase{"tie_keeps_rightmost", {{1, 1, 0}, {0, 1, 1}}, {1, 1, 2, 1}},
                      // A plus: the vertical bar (column 1) is found before the row.
                      MaxRectCase{"tie_plus", {{0, 1, 0}, {1, 1, 1}, {0, 1, 0}}, {1, 0, 1, 3}},
                      // Two separate 2 by 1 blocks in one column pair: the lower one comes first.
                      MaxRectCase{"tie_bottom_first", {{1, 1}, {0, 0}, {1, 1}}, {0, 0, 2, 1}},
                      MaxRectCase{"ring", {{1, 1, 1}, {1, 0, 1}, {1, 1, 1}}, {2, 0, 1, 3}},
                      MaxRectCase{"hole_in_block", {{1, 1, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 1}}, {0, 0, 2, 3}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
