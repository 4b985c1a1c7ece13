#pragma once
// The inspector's command line:
//   morvalen-building --seed S --floors N [--engine-seed E] [--json]
#include <optional>
#include <string>
#include <vector>

struct InspectorOptions {
  int seed = 0;
  int floors = 0;
  // Seeds the engine singleton's generator and lrand48; absent = seeded as a
  // run of `seed` seeds them.
  std::optional<long long> engineSeed;
  bool json = false;
  bool help = false;

  // Null with a one-line reason in *error when the arguments are not valid.
  static std::optional<InspectorOptions> parse(const std::vector<std::string>& args, std::string* error);
  static const char* usage();
};
