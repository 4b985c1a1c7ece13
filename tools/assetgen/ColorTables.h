#pragma once
// The colour grading lookup tables: 256 x 16 pictures, sixteen 16 x 16 slices
// side by side. Slice k holds blue level k; in a slice the column is the red
// level and the row the green level (top row = 0). The identity table holds
// (17 x, 17 y, 17 k) at slice k, column x, row y.
#include <string>

#include "Image.h"

namespace assetgen {

class ColorTables {
 public:
  // The table of one preset by its name ("default", "f1_a", ...). Throws for an unknown preset.
  static Image make(const std::string& preset);
};

}  // namespace assetgen
