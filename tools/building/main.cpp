// morvalen-building: generates a building as a run would and prints it, as
// text maps or as JSON. The random sources start as a run of the seed starts
// them, or from --engine-seed (InspectedBuilding.h), so the output is
// reproducible.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "game/building/Building.h"
#include "game/core/GameEngine.h"
#include "tools/building/BuildingJson.h"
#include "tools/building/BuildingTextMap.h"
#include "tools/building/InspectedBuilding.h"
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
  const std::unique_ptr<Building> building =
      generateInspectedBuilding(options->seed, options->floors, options->engineSeed);
  if (options->json) {
    std::cout << BuildingJson::write(BuildingJson::describe(*building, options->seed, options->engineSeed));
  } else {
    std::cout << "seed " << options->seed;
    if (options->engineSeed) std::cout << "  engine seed " << *options->engineSeed;
    std::cout << "\n" << BuildingTextMap::render(*building);
  }
  std::cout.flush();
  vexlo::GameEngine::destroyInstance();
  return std::cout.good() ? 0 : 1;
}
