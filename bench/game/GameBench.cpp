// The whole game, frame by frame, as a player meets it: the real scenes run
// headless through the real back end, and every frame's processor time and
// heap calls are taken between the back end's input poll and its present.
//   BM_GameRun          the menu, START, then a scripted run: walking, doors,
//                       slashes, zombies (frames after the colour transitions)
//   BM_ColourTransition the frames of that run in which the sheet is regraded
//   BM_Menu             the main menu standing still
//   BM_PlayerBusy       the actors scene: one slash after another
// Every run is on seed 7 (GameEngine::fixSeed; $MORVALEN_BENCH_SEED picks another). Trees without fixSeed
// draw their buildings from the clock: run those under faketime (bench/README.md).
//
// Uses only long-standing interfaces, so the same file builds against older
// trees for side-by-side figures.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/StartEntry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/HeapCounter.h"
#include "engine/base/Paths.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/Director.h"
#include "game/core/GameEngine.h"
#include "game/core/grading/GameColorManager.h"

namespace {
std::uint64_t heapCalls() {
  return engine::heap::allocations();
}
void countSdlHeap() {
  engine::heap::installForSdl();
}
}  // namespace

namespace {

struct Frame {
  std::uint64_t number = 0;
  double ms = 0.0;
  std::uint64_t heap = 0;
  bool regraded = false;
};

// The headless back end, timing each frame from the end of the input poll to
// the present.
class TimedBackend : public engine::HeadlessBackend {
 public:
  bool pollEvents(engine::Application& app) override {
    const bool go = HeadlessBackend::pollEvents(app);
    heapAtStart_ = heapCalls();
    start_ = std::chrono::steady_clock::now();
    return go;
  }
  void present() override {
    const auto end = std::chrono::steady_clock::now();
    Frame f;
    f.heap = heapCalls() - heapAtStart_;
    f.ms = std::chrono::duration<double, std::milli>(end - start_).count();
    f.number = ++count_;
    if (vexlo::GameColorManager* colour = vexlo::GameEngine::instance()->getColorManager())
      f.regraded = colour->isDirty();
    frames.push_back(f);
    HeadlessBackend::present();
  }
  std::vector<Frame> frames;

 private:
  std::chrono::steady_clock::time_point start_;
  std::uint64_t heapAtStart_ = 0;
  std::uint64_t count_ = 0;
};

std::uint32_t seed() {
  const char* text = std::getenv("MORVALEN_BENCH_SEED");
  return text && *text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 7u;
}

// GameEngine::fixSeed where the tree has it.
template <class Engine>
auto fixSeed(Engine* engine, int) -> decltype(engine->fixSeed(1u), void()) {
  engine->fixSeed(seed());
}
template <class Engine>
void fixSeed(Engine*, long) {}

std::vector<Frame> runGame(const std::string& scene, std::uint64_t frames, const std::string& input) {
  countSdlHeap();
  if (!std::getenv("MORVALEN_ASSETS")) engine::paths::setAssetsDir(MORVALEN_BENCH_ASSETS);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "morvalen-bench-game";
  std::filesystem::remove_all(data);
  engine::paths::setDataDir(data);
  engine::AudioEngine::Options quiet = engine::AudioEngine::defaultOptions();
  quiet.output = engine::AudioEngine::Output::Silent;
  engine::AudioEngine::configureShared(quiet);

  auto backend = std::make_unique<TimedBackend>();
  if (!input.empty()) {
    std::string error;
    auto events = engine::InputScript::load(std::string(MORVALEN_BENCH_INPUT) + "/" + input, &error);
    if (events) backend->queue(*events);
  }
  std::unique_ptr<engine::Application> app = morvalenStart(scene);
  fixSeed(vexlo::GameEngine::instance(), 0);
  app->run(*backend, frames);
  std::vector<Frame> out = std::move(backend->frames);
  engine::Director::instance().reset();
  app.reset();
  backend.reset();
  std::filesystem::remove_all(data);
  return out;
}

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t rank =
      static_cast<std::size_t>(std::max(1.0, std::ceil(q * static_cast<double>(v.size()))));
  return v[std::min(rank, v.size()) - 1];
}

// The same figures as --stats, as counters.
void report(benchmark::State& state, const std::vector<Frame>& frames) {
  std::vector<double> ms, heap;
  for (const Frame& f : frames) {
    ms.push_back(f.ms);
    heap.push_back(static_cast<double>(f.heap));
  }
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["frame_ms_median"] = quantile(ms, 0.5);
  state.counters["frame_ms_p99"] = quantile(ms, 0.99);
  state.counters["frame_ms_max"] = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
  state.counters["heap_calls_median"] = quantile(heap, 0.5);
  state.counters["heap_calls_max"] = heap.empty() ? 0.0 : *std::max_element(heap.begin(), heap.end());
}

template <class Keep>
std::vector<Frame> pick(const std::vector<Frame>& all, Keep keep) {
  std::vector<Frame> out;
  for (const Frame& f : all)
    if (keep(f)) out.push_back(f);
  return out;
}

constexpr std::uint64_t kWarmUp = 120;
// START is pressed at frame 122; the scene sweep and the first colour
// transitions are over by frame 300.
constexpr std::uint64_t kRunFrom = 300;
constexpr std::uint64_t kRunFrames = 2000;

void BM_GameRun(benchmark::State& state) {
  std::vector<Frame> frames;
  for (auto _ : state) frames = runGame("menu", kRunFrom + kRunFrames, "game-run.input");
  report(state, pick(frames, [](const Frame& f) { return f.number > kRunFrom && !f.regraded; }));
}
BENCHMARK(BM_GameRun)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ColourTransition(benchmark::State& state) {
  std::vector<Frame> frames;
  for (auto _ : state) frames = runGame("menu", kRunFrom + kRunFrames, "game-run.input");
  report(state, pick(frames, [](const Frame& f) { return f.number > kWarmUp && f.regraded; }));
}
BENCHMARK(BM_ColourTransition)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Menu(benchmark::State& state) {
  std::vector<Frame> frames;
  for (auto _ : state) frames = runGame("menu", kWarmUp + 600, "");
  report(state, pick(frames, [](const Frame& f) { return f.number > kWarmUp && !f.regraded; }));
}
BENCHMARK(BM_Menu)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlayerBusy(benchmark::State& state) {
  std::vector<Frame> frames;
  for (auto _ : state) frames = runGame("actors", kWarmUp + 1200, "");
  report(state, pick(frames, [](const Frame& f) { return f.number > kWarmUp && !f.regraded; }));
}
BENCHMARK(BM_PlayerBusy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
