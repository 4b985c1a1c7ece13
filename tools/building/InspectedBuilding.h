#pragma once
// The building the inspector prints for a seed. Besides the building's own
// generator, generation draws from the engine's (colour presets, hazard-room
// zombie counts, the route's stairs, TVs on the low floors) and from lrand48
// (the spots of notes and TVs, loose things). Without an engine seed both
// start as a run of that seed starts them (`morvalen --seed S`), so this is
// the building that run plays; with one, both start from it instead.
#include <memory>
#include <optional>

class Building;

std::unique_ptr<Building> generateInspectedBuilding(int seed, int floors, std::optional<long long> engineSeed);
