#pragma once
// Blood marks, the floor hazards and the particle texture.
#include "SpriteSet.h"

namespace assetgen {

class EffectPainter {
 public:
  static void paintAll(SpriteSet& set);
  // The particle texture (a file of its own, not in the sheet).
  static Image particleSquare();
};

}  // namespace assetgen
