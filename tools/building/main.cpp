// morvalen-building: generates a building as a run would and prints it, as
// text maps or as JSON. With --engine-seed the engine's generator is seeded
// too (it picks colour presets, hazard-room zombie counts and the route's
// stairs), so the output is reproducible.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "game/building/Building.h"
#include "game/core/GameEngine.h"
#include "tools/building/BuildingJson.h"
#include "tools/building/BuildingTextMap.h"
#include "tools/building/InspectorOptions.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = InspectorOptions::parse(args, &error);
  if (!options) {
    std::fprintf(stderr, "morvalen-building: %s (%s)\n", error.c_str(), InspectorOptions::usage());
    return 2;
  }
  if (options->help) {
    std::printf("%s\n", InspectorOptions::usage());
    return 0;
  }
  vexlo::GameEngine* engine = vexlo::GameEngine::instance();  // seeds itself from the clock
  if (options->engineSeed) engine->getRndEng().seed(static_cast<std::uint32_t>(*options->engineSeed));

  Building building;
  building.generate(options->seed, options->floors);
  if (options->json) {
    std::cout << BuildingJson::write(BuildingJson::describe(building, options->seed, options->engineSeed));
  } else {
    std::cout << "seed " << options->seed;
    if (options->engineSeed) std::cout << "  engine seed " << *options->engineSeed;
    std::cout << "\n" << BuildingTextMap::render(building);
  }
  std::cout.flush();
  vexlo::GameEngine::destroyInstance();
  return std::cout.good() ? 0 : 1;
}
