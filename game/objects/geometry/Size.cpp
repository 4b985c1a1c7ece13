/*
 * The tolerance is absolute, so for values of 1 or more only exact equality passes.
 */
#include "game/objects/geometry/Size.h"

#include <cmath>

namespace vexlo {

bool Size::equals(const Size& s) const {
  constexpr float kEpsilon = 1.1920929e-7f;
  return std::fabs(width - s.width) < kEpsilon && std::fabs(height - s.height) < kEpsilon;
}

}  // namespace vexlo
