#include "game/actors/player/CardinalVector.h"

#include <cstdlib>

int CardinalVector::nearestCardinalDirForVector(vexlo::Vec2f v) {
  // Integer parts on purpose: a diagonal within a pixel of 45 degrees counts as a tie.
  const long ax = std::labs(static_cast<long>(v.x));
  const long ay = std::labs(static_cast<long>(v.y));
  if (ay > ax) return v.y > 0 ? Up : Down;
  if (ax > ay) return v.x < 0 ? Left : Right;
  if (v.y < 0) return Down;
  if (v.y > 0) return Up;
  return None;
}
