#include "game/building/MathUtils.h"

#include <utility>

vexlo::Rect MathUtils::maxRect(const std::vector<std::vector<int>>& grid) {
  vexlo::Rect best(0, 0, 0, 0);
  const int rows = static_cast<int>(grid.size());
  if (rows == 0) return best;
  const int cols = static_cast<int>(grid[0].size());
  // heights[r]: the run of 1s from the current column to the right; the extra
  // entry is a sentinel that stays 0 and empties the stack.
  std::vector<int> heights(rows + 1, 0);
  std::vector<std::pair<int, int>> stack;  // (start row, height below it)
  stack.reserve(rows + 1);
  for (int c = cols - 1; c >= 0; --c) {
    for (int r = 0; r < rows; ++r) {
      const bool filled = c < static_cast<int>(grid[r].size()) && grid[r][c] != 0;
      heights[r] = filled ? heights[r] + 1 : 0;
    }
    stack.clear();
    int b = 0;
    for (int r = 0; r <= rows; ++r) {
      const int h = heights[r];
      if (h > b) {
        stack.emplace_back(r, b);
        b = h;
      }
      if (!stack.empty() && h < b) {
        int s = r;
        do {
          auto [start, below] = stack.back();
          stack.pop_back();
          s = start;
          if (static_cast<float>(b * (r - s)) > best.size.width * best.size.height) {
            best = vexlo::Rect(static_cast<float>(c), static_cast<float>(s), static_cast<float>(b),
                               static_cast<float>(r - s));
          }
          b = below;
        } while (h < b && !stack.empty());
        if (h != 0) {
          stack.emplace_back(s, b);
          b = h;
        } else {
          b = 0;
        }
      }
    }
  }
  return best;
}
