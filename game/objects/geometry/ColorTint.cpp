/*
 * Asks the engine for its colour manager on each call, so a manager may come or go between calls;
 * without one, no change is reported and labels keep their colour.
 */
#include "game/objects/geometry/ColorTint.h"

#include "game/core/GameEngine.h"
#include "game/core/grading/GameColorManager.h"

namespace vexlo {

engine::Color3B tintThroughGrading(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  GameColorManager* manager = GameEngine::instance()->getColorManager();
  if (manager == nullptr) return {r, g, b};
  const Color4b c = manager->getTransformedColor(Color4b(r, g, b, 255));
  return {c.r, c.g, c.b};
}

bool gradingChanged() {
  GameColorManager* manager = GameEngine::instance()->getColorManager();
  return manager != nullptr && manager->isDirty();
}

}  // namespace vexlo
