// The spine's per-frame paths: event dispatch, registration, the object-tree
// update walk and the random draws.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/core/Event.h"
#include "game/core/GameEngine.h"
#include "game/objects/GameObject.h"

namespace {

void BM_EventDispatch(benchmark::State& state) {
  Event<void(float)> event;
  // Holds the tokens until the function returns, so the registrations outlast the timed loop even
  // if an observer lives only as long as its token.
  std::vector<std::shared_ptr<void>> tokens;
  float sum = 0;
  for (int i = 0; i < state.range(0); ++i)
    tokens.push_back(event.registerObserver([&sum](float dt) { sum += dt; }));
  for (auto _ : state) {
    event(0.016f);
    // Marks the sum as used, so the compiler cannot drop the observers' additions as dead work.
    benchmark::DoNotOptimize(sum);
  }
  // Counts observer calls rather than dispatches: with Arg(64) one iteration adds 64 items, which
  // makes the rates of the three sizes comparable.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventDispatch)->Arg(1)->Arg(8)->Arg(64);

void BM_EventRegisterAndDrop(benchmark::State& state) {
  Event<void()> event;
  int calls = 0;
  for (auto _ : state) {
    // The token dies at the end of each pass, so one iteration times a registration together with
    // the release of its token.
    auto token = event.registerObserver([&calls] { ++calls; });
    benchmark::DoNotOptimize(token);
  }
}
BENCHMARK(BM_EventRegisterAndDrop);

// A root with `range` children of ten grandchildren each, every one with an
// update observer: the walk a busy level makes every frame.
void BM_ObjectTreeUpdate(benchmark::State& state) {
  auto root = vexlo::GameObject::create();
  std::vector<std::shared_ptr<void>> tokens;
  int updates = 0;
  for (int i = 0; i < state.range(0); ++i) {
    auto child = vexlo::GameObject::create();
    root->addChild(child);
    for (int j = 0; j < 10; ++j) {
      auto grandChild = vexlo::GameObject::create();
      tokens.push_back(grandChild->onUpdate.registerObserver([&updates](float) { ++updates; }));
      child->addChild(grandChild);
    }
  }
  for (auto _ : state) root->update(0.016f);
  // Eleven is a child plus its ten grandchildren. Arg(100) gives 1100 items a pass, 1000 of them
  // with an observer; the root is not counted.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 11);
}
BENCHMARK(BM_ObjectTreeUpdate)->Arg(10)->Arg(100);

void BM_RandomInteger(benchmark::State& state) {
  // Fetched before the loop so that the timing covers the draws and not the instance lookup.
  vexlo::GameEngine* game = vexlo::GameEngine::instance();
  float sum = 0;
  for (auto _ : state) sum += game->getRandom_u_i(0, 9);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RandomInteger);

void BM_RandomFloat(benchmark::State& state) {
  vexlo::GameEngine* game = vexlo::GameEngine::instance();
  float sum = 0;
  for (auto _ : state) sum += game->getRandom_u_f(0.75f, 1.25f);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RandomFloat);

}  // namespace

BENCHMARK_MAIN();
