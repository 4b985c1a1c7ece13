// What the level costs per frame: one loading step of a neighbouring room,
// a whole room load and flush, and the point queries walkers make. The
// generated sprite sheet is loaded first (as at launch), so rooms load their
// real pictures rather than logging "Frame error" for each. Goal: the worst
// loading step under 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/base/Paths.h"
#include "game/building/Building.h"
#include "game/building/rooms/Room.h"
#include "game/building/rooms/Room_stair.h"
#include "game/core/GameEngine.h"
#include "game/level/Level.h"

namespace {

// The sheet and its frames, once per process, as the game loads them.
void loadSheet() {
  static const bool loaded = [] {
    const std::filesystem::path assets = MORVALEN_BENCH_ASSETS;
    if (!std::getenv("MORVALEN_ASSETS") && std::filesystem::exists(assets))
      engine::paths::setAssetsDir(assets);
    vexlo::GameEngine::instance()->initLate();
    return true;
  }();
  (void)loaded;
}

Room* largestRoom(Level& level) {
  Room* best = nullptr;
  for (const auto& room : level.building->floors[0]->rooms) {
    if (dynamic_cast<Room_stair*>(room.get())) continue;
    if (!best || room->cells.size() > best->cells.size()) best = room.get();
  }
  return best;
}

// The worst single step a frame pays while a neighbour loads: per load its
// slowest step; reported as the median and the worst of those over all loads,
// and the 99th percentile of all steps.
void BM_PreloadStepWorst(benchmark::State& state) {
  loadSheet();
  Level level;
  level.init(nullptr, 1234, 2);
  Room* room = largestRoom(level);
  std::vector<double> steps, worstPerLoad;
  for (auto _ : state) {
    state.PauseTiming();
    room->flushRoom(&level);
    level.flushRecycleBin();
    state.ResumeTiming();
    double worst = 0;
    while (!room->isLoaded()) {
      const auto start = std::chrono::steady_clock::now();
      room->preloadStep(&level);
      const double us =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      worst = std::max(worst, us);
      steps.push_back(us);
    }
    worstPerLoad.push_back(worst);
  }
  const auto at = [](std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
  };
  state.counters["cells"] = static_cast<double>(room->cells.size());
  state.counters["steps_per_load"] =
      worstPerLoad.empty() ? 0.0
                           : static_cast<double>(steps.size()) / static_cast<double>(worstPerLoad.size());
  state.counters["step_us_p99"] = at(steps, 0.99);
  state.counters["worst_step_us_median"] = at(worstPerLoad, 0.5);
  state.counters["worst_step_us"] = at(worstPerLoad, 1.0);
}
BENCHMARK(BM_PreloadStepWorst)->Unit(benchmark::kMicrosecond);

void BM_LoadAndFlushLargestRoom(benchmark::State& state) {
  loadSheet();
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
  loadSheet();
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
