#pragma once
// A review picture of every frame in the pack with its name (not part of the pack).
#include "SpriteSet.h"

namespace assetgen {

class ContactSheet {
 public:
  static Image render(const SpriteSet& set);
};

}  // namespace assetgen
