#pragma once
// The desktop icon: the girl's head before her raised katana on the HUD's
// night-blue tile. The small sizes (16 to 48) are each drawn for their grid,
// one pixel at a time where it counts (eyes, the blade's edge); 64 is the
// master the larger sizes enlarge by whole numbers, as the game scales its art.
#include <vector>

#include "Image.h"

namespace assetgen {

class IconPainter {
 public:
  // The sizes of the hicolor theme the icon is installed in.
  static const std::vector<int>& sizes();
  static Image icon(int size);
};

}  // namespace assetgen
