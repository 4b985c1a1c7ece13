#include "game/level/PreparedBuilding.h"

#include <stdlib.h>

#include <array>
#include <cstdint>
#include <memory>

#include "game/building/Building.h"
#include "game/core/GameEngine.h"
#include "game/core/RandomEngine.h"
#include "game/core/RunSeeds.h"

namespace prepared_building {
namespace {

using Lrand48State = std::array<unsigned short, 3>;

void setLrand48State(Lrand48State state) {
  seed48(state.data());
}

// lrand48's state, read by setting it back at once.
Lrand48State lrand48State() {
  unsigned short any[3] = {0, 0, 0};
  const unsigned short* old = seed48(any);
  const Lrand48State state{old[0], old[1], old[2]};
  setLrand48State(state);
  return state;
}

// The state srand48(seed) leaves: the seed's low 32 bits above 0x330E.
Lrand48State seededLrand48State(std::uint32_t seed) {
  return {0x330Eu, static_cast<unsigned short>(seed & 0xFFFFu), static_cast<unsigned short>(seed >> 16)};
}

struct Kept {
  std::uint32_t seed = 0;
  int floors = 0;
  std::unique_ptr<Building> building;
  vexlo::RandomEngine engineAfter;
  Lrand48State lrand48After{};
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
  std::unique_ptr<Building> building = std::move(k.building);
  if (!building || k.seed != seed || k.floors != floors) return nullptr;
  vexlo::RandomEngine& engine = vexlo::GameEngine::instance()->getRndEng();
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
