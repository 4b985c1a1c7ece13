#pragma once
// The girl with the katana and the three kinds of zombie, in every pose the
// game plays: one parametric figure, posed frame by frame.
#include "SpriteSet.h"

namespace assetgen {

class CharacterPainter {
 public:
  static void paintAll(SpriteSet& set);
};

}  // namespace assetgen
