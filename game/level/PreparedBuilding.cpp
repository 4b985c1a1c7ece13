/*
 * Keeps at most one generated building in a function-local static, together with the seed and
 * floor count it was made for and the states both random sources had when generation ended.
 * prepare fills that slot and leaves the sources as it found them; take empties it and, on
 * success, jumps the sources to the stored end states. A null building marks the slot as empty,
 * whatever the other fields still hold.
 */
#include "game/level/PreparedBuilding.h"

#include <cstdint>
#include <memory>

#include "engine/base/Rand48.h"
#include "game/building/Building.h"
#include "game/core/GameEngine.h"
#include "game/core/RandomEngine.h"
#include "game/core/RunSeeds.h"

namespace prepared_building {
namespace {

// The run's lrand48 is the engine's own; its whole state is set aside and put back.
using Lrand48State = unsigned long long;

void setLrand48State(Lrand48State state) {
  engine::setRand48State(state);
}

Lrand48State lrand48State() {
  return engine::rand48State();
}

// The state srand48(seed) leaves.
Lrand48State seededLrand48State(std::uint32_t seed) {
  return engine::rand48SeededState(static_cast<long>(seed));
}

struct Kept {
  std::uint32_t seed = 0;
  int floors = 0;
  std::unique_ptr<Building> building;
  vexlo::RandomEngine engineAfter;
  Lrand48State lrand48After = 0;
};

Kept& kept() {
  static Kept k;
  return k;
}

}  // namespace

void prepare(std::uint32_t seed, int floors) {
  Kept& k = kept();
  if (k.building && k.seed == seed && k.floors == floors) return;
  vexlo::GameEngine* game = vexlo::GameEngine::instance();
  vexlo::RandomEngine& engine = game->getRndEng();
  // A copy, not a reference: engine refers to the shared generator, which the seeding below
  // overwrites.
  const vexlo::RandomEngine engineBefore = engine;
  const Lrand48State lrand48Before = lrand48State();

  engine.seed(vexlo::RunSeeds::engineState(seed));
  setLrand48State(seededLrand48State(seed));
  auto building = std::make_unique<Building>();
  building->generate(static_cast<int>(seed), floors);
  k.engineAfter = engine;
  k.lrand48After = lrand48State();
  k.seed = seed;
  k.floors = floors;
  k.building = std::move(building);

  engine = engineBefore;
  setLrand48State(lrand48Before);
}

std::unique_ptr<Building> take(std::uint32_t seed, int floors) {
  Kept& k = kept();
  // Moved out before the checks, so a mismatch also empties the slot and the building is freed on
  // return.
  std::unique_ptr<Building> building = std::move(k.building);
  if (!building || k.seed != seed || k.floors != floors) return nullptr;
  vexlo::RandomEngine& engine = vexlo::GameEngine::instance()->getRndEng();
  // Fails if either source has drawn since seeding; both are then left untouched.
  if (engine != vexlo::RandomEngine(vexlo::RunSeeds::engineState(seed)) ||
      lrand48State() != seededLrand48State(seed))
    return nullptr;
  engine = k.engineAfter;
  setLrand48State(k.lrand48After);
  return building;
}

void drop() {
  kept().building.reset();
}

}  // namespace prepared_building
