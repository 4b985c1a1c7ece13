#pragma once
#include <vector>

#include "game/objects/geometry/Rect.h"

class MathUtils {
 public:
  // The largest rectangle of 1s in a grid given as rows of 0/1 (all as long
  // as the first). x is the first column, y the first row, width the number
  // of columns, height the number of rows. Columns are scanned right to left
  // and rows bottom to top; of equal areas the first found is kept.
  static vexlo::Rect maxRect(const std::vector<std::vector<int>>& grid);
};
