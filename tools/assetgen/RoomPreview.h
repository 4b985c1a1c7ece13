#pragma once
// A mock room composed from the pack with the game's own placement rules
// (tile grid, wall pieces, anchors and offsets), to check that walls meet
// floors and furniture stands on its tile. Written beside the pack for review.
#include "SpriteSet.h"

namespace assetgen {

class RoomPreview {
 public:
  static Image render(const SpriteSet& set);
};

}  // namespace assetgen
