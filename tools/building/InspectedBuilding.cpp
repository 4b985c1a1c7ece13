/*
 * Sets the random sources first and only then constructs and generates the building, since
 * generation draws from them.
 */
#include "tools/building/InspectedBuilding.h"

#include <cstdint>
#include <cstdlib>

#include "engine/base/Rand48.h"
#include "game/building/Building.h"
#include "game/core/GameEngine.h"

std::unique_ptr<Building> generateInspectedBuilding(int seed, int floors, std::optional<long long> engineSeed) {
  vexlo::GameEngine* engine = vexlo::GameEngine::instance();
  if (engineSeed) {
    // Only the low 32 bits survive the cast, so 4294967297 seeds this generator as 1 does.
    engine->getRndEng().seed(static_cast<std::uint32_t>(*engineSeed));
    engine::srand48(static_cast<long>(*engineSeed));
  } else {
    engine->beginRun(static_cast<std::uint32_t>(seed));
  }
  auto building = std::make_unique<Building>();
  building->generate(seed, floors);
  return building;
}
