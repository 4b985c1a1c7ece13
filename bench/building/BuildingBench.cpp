// Time to generate a whole building, for 1 to 9 floors; "per_floor" is the
// same time divided by the number of floors. Goal: 9 floors under 5 ms.
#include <benchmark/benchmark.h>

#include "game/building/Building.h"
#include "game/core/GameEngine.h"

namespace {

void BM_GenerateBuilding(benchmark::State& state) {
  const int floors = static_cast<int>(state.range(0));
  vexlo::GameEngine::instance()->getRndEng().seed(12345u);
  int seed = 1;
  for (auto _ : state) {
    Building building;
    building.generate(seed++, floors);
    benchmark::DoNotOptimize(building.routeRooms.data());
  }
  state.counters["per_floor"] = benchmark::Counter(static_cast<double>(state.iterations()) * floors,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_GenerateBuilding)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
