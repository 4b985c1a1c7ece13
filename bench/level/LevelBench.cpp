// What the level costs per frame: one loading step of a neighbouring room,
// a whole room load and flush, and the point queries walkers make.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "game/building/Building.h"
#include "game/building/Room.h"
#include "game/building/Room_stair.h"
#include "game/level/Level.h"

namespace {

Room* largestRoom(Level& level) {
  Room* best = nullptr;
  for (const auto& room : level.building->floors[0]->rooms) {
    if (dynamic_cast<Room_stair*>(room.get())) continue;
    if (!best || room->cells.size() > best->cells.size()) best = room.get();
  }
  return best;
}

// The worst single step a frame pays while a neighbour loads.
void BM_PreloadStepWorst(benchmark::State& state) {
  Level level;
  level.init(nullptr, 1234, 2);
  Room* room = largestRoom(level);
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    room->flushRoom(&level);
    level.flushRecycleBin();
    state.ResumeTiming();
    while (!room->isLoaded()) {
      const auto start = std::chrono::steady_clock::now();
      room->preloadStep(&level);
      worst = std::max(
          worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  state.counters["cells"] = static_cast<double>(room->cells.size());
  state.counters["worst_step_us"] = worst;
}
BENCHMARK(BM_PreloadStepWorst)->Unit(benchmark::kMicrosecond);

void BM_LoadAndFlushLargestRoom(benchmark::State& state) {
  Level level;
  level.init(nullptr, 1234, 2);
  Room* room = largestRoom(level);
  for (auto _ : state) {
    level.instantShowRoom(room);
    room->flushRoom(&level);
    level.flushRecycleBin();
  }
  state.counters["cells"] = static_cast<double>(room->cells.size());
}
BENCHMARK(BM_LoadAndFlushLargestRoom)->Unit(benchmark::kMicrosecond);

void BM_IsPositionValid(benchmark::State& state) {
  Level level;
  level.init(nullptr, 1234, 2);
  for (const auto& room : level.building->floors[0]->rooms) level.instantShowRoom(room.get());
  float x = 0;
  for (auto _ : state) {
    x = x > 1800 ? 0 : x + 7.3f;
    benchmark::DoNotOptimize(level.isPositionValid({x, x * 0.6f}));
  }
  state.counters["tiles"] = static_cast<double>(level.tiles.size());
}
BENCHMARK(BM_IsPositionValid);

}  // namespace

BENCHMARK_MAIN();
