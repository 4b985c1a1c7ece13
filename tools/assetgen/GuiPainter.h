#pragma once
// The GUI pictures: panels, balloons, icons, the HUD face and bars, items and the logo.
#include "SpriteSet.h"

namespace assetgen {

class GuiPainter {
 public:
  static void paintAll(SpriteSet& set);
};

}  // namespace assetgen
