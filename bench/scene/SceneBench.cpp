// The frame loop's own cost: stepping the scheduler over many updating nodes
// and running actions, and finding the front-most listener for a touch.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/actions/Actions.h"

namespace {

using namespace engine;

class Counter : public Node {
 public:
  void update(float dt) override { total += dt; }
  float total = 0;
};

// n nodes under one stage node, each updating every frame and running a
// looping move and fade.
std::shared_ptr<Node> busyStage(int n) {
  auto stage = std::make_shared<Node>();
  stage->onStageEnter();
  for (int i = 0; i < n; ++i) {
    auto node = std::make_shared<Counter>();
    stage->addChild(node, i % 7);
    node->startUpdates();
    node->startAction(actions::forever(
        actions::sequence(actions::easeInOut(2, actions::moveBy(0.4f, {10, 0})), actions::fadeTo(0.3f, 90),
                          actions::moveBy(0.4f, {-10, 0}), actions::fadeIn(0.3f))));
  }
  return stage;
}

void BM_SchedulerStep(benchmark::State& state) {
  auto stage = busyStage(static_cast<int>(state.range(0)));
  for (auto _ : state) Scheduler::shared().step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  stage->onStageExit();
  stage->cleanUp();
  Scheduler::shared().clear();
}
BENCHMARK(BM_SchedulerStep)->Arg(100)->Arg(1000)->Arg(5000);

void BM_TouchDispatch(benchmark::State& state) {
  auto stage = busyStage(static_cast<int>(state.range(0)));
  Scheduler::shared().clear();
  // Every tenth node listens, none claims: the walk covers them all.
  for (std::size_t i = 0; i < stage->children().size(); i += 10) {
    auto l = std::make_shared<TouchListener>();
    l->onBegan = [](const Touch&) { return false; };
    EventDispatcher::shared().addTouchListener(l, stage->children()[i].get());
  }
  for (auto _ : state) EventDispatcher::shared().touchBegan(0, {1, 1});
  EventDispatcher::shared().clear();
  stage->onStageExit();
}
BENCHMARK(BM_TouchDispatch)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
