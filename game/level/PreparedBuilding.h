#pragma once
// The next run's building, generated ahead of "START" while the mission
// window shows it (its seed is fixed there), so that starting the run does not
// also generate it in the same frame.
//
// Generation draws from the run's random sources (the engine's and lrand48)
// right after they are seeded for the run. prepare() does the same on the
// side: it seeds them for the run, generates, keeps where the draws left
// them and puts them back as they were. take() hands the building over only
// when the sources stand exactly where the run seeds them, and then moves them
// to where generation would have left them: the run is the same draw for draw
// as one that generated its building at once.
#include <cstdint>
#include <memory>

class Building;

namespace prepared_building {

// Generates the building of (seed, floors) now, unless it is already kept.
void prepare(std::uint32_t seed, int floors);
// The kept building when it is the one of (seed, floors) and the random
// sources are as the run seeds them; else null (generate it then). Whatever
// was kept is gone afterwards.
std::unique_ptr<Building> take(std::uint32_t seed, int floors);
// Forgets the kept building.
void drop();

}  // namespace prepared_building
