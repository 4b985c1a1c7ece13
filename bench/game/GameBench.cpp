// The whole game, frame by frame, as a player meets it: the real scenes run
// headless through the real back end, and every frame's processor time and
// heap calls are taken between the back end's input poll and its present.
//   BM_GameRun          the menu, START, then a scripted run: walking, doors,
//                       slashes, zombies (frames after the colour transitions)
//   BM_ColourTransition the frames of that run in which the sheet is regraded
//   BM_Menu             the main menu standing still
//   BM_PlayerBusy       the actors scene: one slash after another
//   BM_BotReplay        a whole recorded bot run (bot-run.replay) played back
//                       headless: START, every floor change, the end
//   BM_BotReplayWindow  the same in a window (only where a display exists):
//                       also start to the first frame, peak memory, CPU
//   BM_BotLive          the bot itself plays a whole run headless (seed 7):
//                       its own processor time per frame, apart from the game's
// Every run is on seed 7 (GameEngine::fixSeed; $MORVALEN_BENCH_SEED picks another). Trees without fixSeed
// draw their buildings from the clock: run those under faketime (bench/README.md).
//
// Uses only long-standing interfaces, so the same file builds against older
// trees for side-by-side figures.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/scenes/StartEntry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/HeapCounter.h"
#include "engine/base/Paths.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/GameEngine.h"
#include "game/core/grading/GameColorManager.h"
#include "game/run/RunMonitor.h"

namespace {
std::uint64_t heapCalls() {
  return engine::heap::allocations();
}
void countSdlHeap() {
  engine::heap::installForSdl();
}
}  // namespace

namespace {

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Frame {
  std::uint64_t number = 0;
  double ms = 0.0;
  double cpuMs = 0.0;  // this thread's processor time: what a busy machine does not inflate
  std::uint64_t heap = 0;
  int blits = 0, triangles = 0;  // what the renderer drew
  bool regraded = false;
  double startS = 0.0;  // the steady clock at the frame's start, in seconds (to find it in a profile)
};

// $MORVALEN_BENCH_WINDOW=WxH: the window case resizes its window to W x H
// points after its first frame (the warm-up), as a player's drag would; the
// game fits its view into it and clears only the bars.
void resizeWindow(SDL_Window* window) {
  const char* text = std::getenv("MORVALEN_BENCH_WINDOW");
  int w = 0, h = 0;
  if (!window || !text || std::sscanf(text, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return;
  SDL_SetWindowSize(window, w, h);
}

// A back end timing each frame from the end of the input poll to the
// present (headless, or a window).
// $MORVALEN_BENCH_PROFILE=FROM-TO[,FROM-TO...] with perf's control pipe
// ($PERF_CTL_FD, perf record --control fd:CTL,ACK -D -1) samples only those
// frames: a profile of the slow frames alone.
struct ProfiledFrames {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  int control = -1, ack = -1;
  bool on = false;
  ProfiledFrames() {
    const char* list = std::getenv("MORVALEN_BENCH_PROFILE");
    const char* ctl = std::getenv("PERF_CTL_FD");
    const char* ackFd = std::getenv("PERF_ACK_FD");
    if (!list || !ctl) return;
    control = std::atoi(ctl);
    ack = ackFd ? std::atoi(ackFd) : -1;
    std::istringstream in(list);
    std::string range;
    while (std::getline(in, range, ',')) {
      const auto dash = range.find('-');
      const std::uint64_t from = std::strtoull(range.c_str(), nullptr, 10);
      const std::uint64_t to = dash == std::string::npos ? from : std::strtoull(range.c_str() + dash + 1, nullptr, 10);
      ranges.emplace_back(from, to);
    }
  }
  void send(const char* what) {
    if (control < 0) return;
    if (::write(control, what, std::strlen(what)) < 0) return;
    char reply[16];
    if (ack >= 0 && ::read(ack, reply, sizeof reply) < 0) return;
  }
  void frame(std::uint64_t number) {
    bool want = false;
    for (const auto& r : ranges) want = want || (number >= r.first && number <= r.second);
    if (want != on) send(want ? "enable\n" : "disable\n");
    on = want;
  }
};
ProfiledFrames& profiled() {
  static ProfiledFrames p;
  return p;
}

template <class Base>
class Timed : public Base {
 public:
  bool pollEvents(engine::Application& app) override {
    const bool go = Base::pollEvents(app);
    profiled().frame(count_ + 1);
    heapAtStart_ = heapCalls();
    cpuAtStart_ = threadCpuMs();
    start_ = std::chrono::steady_clock::now();
    return go;
  }
  void present() override {
    const auto end = std::chrono::steady_clock::now();
    Frame f;
    f.cpuMs = threadCpuMs() - cpuAtStart_;
    f.heap = heapCalls() - heapAtStart_;
    f.ms = std::chrono::duration<double, std::milli>(end - start_).count();
    f.number = ++count_;
    f.startS = std::chrono::duration<double>(start_.time_since_epoch()).count();
    if (engine::Renderer* renderer = engine::Renderer::active()) {
      f.blits = renderer->stats().blits;
      f.triangles = renderer->stats().triangles;
      renderer->resetStats();
    }
    if (vexlo::GameColorManager* colour = vexlo::GameEngine::instance()->getColorManager())
      f.regraded = colour->isDirty();
    frames.push_back(f);
    profiled().frame(0);
    if constexpr (std::is_base_of_v<engine::SdlBackend, Base>) {
      if (f.number == 1) resizeWindow(this->window());
      if (SDL_Renderer* sdl = this->sdlRenderer()) SDL_GetRendererOutputSize(sdl, &outputWidth, &outputHeight);
    }
    if (f.number == 1) firstFrame = end;
    Base::present();
  }
  std::chrono::steady_clock::time_point firstFrame;
  std::vector<Frame> frames;
  int outputWidth = 0, outputHeight = 0;  // a window's pixels, at the last frame

 private:
  std::chrono::steady_clock::time_point start_;
  std::uint64_t heapAtStart_ = 0;
  double cpuAtStart_ = 0.0;
  std::uint64_t count_ = 0;
};
using TimedBackend = Timed<engine::HeadlessBackend>;

std::optional<std::uint32_t> recordingSeed;

std::uint32_t seed() {
  if (recordingSeed) return *recordingSeed;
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

// The stored data of a run: a folder of this process's own, so two benchmarks
// running at once on one machine do not share (and delete) each other's.
std::filesystem::path benchDataDir() {
  return std::filesystem::temp_directory_path() / ("morvalen-bench-game-" + std::to_string(getpid()));
}

void prepareRun() {
  countSdlHeap();
  if (!std::getenv("MORVALEN_ASSETS")) engine::paths::setAssetsDir(MORVALEN_BENCH_ASSETS);
  const std::filesystem::path data = benchDataDir();
  std::filesystem::remove_all(data);
  engine::paths::setDataDir(data);
  engine::AudioEngine::Options quiet = engine::AudioEngine::defaultOptions();
  quiet.output = engine::AudioEngine::Output::Silent;
  engine::AudioEngine::configureShared(quiet);
}

void endRun() {
  engine::Director::instance().reset();
  std::filesystem::remove_all(benchDataDir());
}

std::vector<Frame> runGame(const std::string& scene, std::uint64_t frames, const std::string& input) {
  prepareRun();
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
  endRun();
  return out;
}

// A recorded bot run: its seed and its input (the replay's first line, the
// header, is not input). It was recorded from empty stored data, as the
// bench starts.
struct Recording {
  std::uint32_t seed = 0;
  std::vector<engine::InputEvent> events;
};
std::optional<Recording> loadRecording(const std::string& name, std::string* error) {
  const bool path = std::filesystem::path(name).is_absolute();
  std::ifstream in(path ? name : std::string(MORVALEN_BENCH_INPUT) + "/" + name);
  std::string header;
  if (!in || !std::getline(in, header)) {
    *error = "cannot read " + name;
    return std::nullopt;
  }
  std::istringstream words(header);
  std::string word;
  Recording r;
  while (words >> word)
    if (word == "seed") words >> r.seed;
  std::stringstream rest;
  rest << in.rdbuf();
  auto events = engine::InputScript::parse(rest.str(), error);
  if (!events) return std::nullopt;
  r.events = std::move(*events);
  return r;
}

struct Played {
  std::vector<Frame> frames;
  double startMs = 0.0;  // from the start entry to the first frame shown
  double cpuSeconds = 0.0;
  double wallSeconds = 0.0;
  int outputWidth = 0, outputHeight = 0;  // the window's pixels at the end
};

double processCpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) * 1e-6;
}

// Plays the recording to its end as --replay does: fixed steps, scripted
// input only.
template <class Backend>
std::optional<Played> playRecording(const Recording& recording, std::optional<std::uint64_t> frames,
                                    std::string* error) {
  prepareRun();
  auto backend = std::make_unique<Timed<Backend>>();
  backend->queue(recording.events);
  backend->setFixedStep(true);
  backend->setScriptedOnly(true);
  const auto begin = std::chrono::steady_clock::now();
  const double cpuBegin = processCpuSeconds();
  std::unique_ptr<engine::Application> app = morvalenStart("menu");
  recordingSeed = recording.seed;
  fixSeed(vexlo::GameEngine::instance(), 0);
  const auto ran = app->run(*backend, frames);
  Played out;
  out.cpuSeconds = processCpuSeconds() - cpuBegin;
  out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  out.startMs = std::chrono::duration<double, std::milli>(backend->firstFrame - begin).count();
  out.outputWidth = backend->outputWidth;
  out.outputHeight = backend->outputHeight;
  out.frames = std::move(backend->frames);
  engine::Director::instance().reset();
  app.reset();
  backend.reset();
  endRun();
  if (!ran) {
    *error = "the game did not run";
    return std::nullopt;
  }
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

// A whole run: the slow frames counted, and heap calls at the 99th percentile.
void reportWhole(benchmark::State& state, const std::vector<Frame>& frames) {
  report(state, frames);
  std::vector<double> heap, cpu;
  double over4 = 0, over2 = 0;
  for (const Frame& f : frames) {
    heap.push_back(static_cast<double>(f.heap));
    cpu.push_back(f.cpuMs);
    if (f.cpuMs > 4.0) ++over4;
    if (f.cpuMs > 2.0) ++over2;
  }
  if (std::getenv("MORVALEN_BENCH_WORST")) {
    // The slowest frames by processor time, to find what they do.
    std::vector<Frame> worst = frames;
    std::sort(worst.begin(), worst.end(), [](const Frame& a, const Frame& b) { return a.cpuMs > b.cpuMs; });
    for (std::size_t i = 0; i < worst.size() && i < 8; ++i)
      std::fprintf(stderr, "worst frame %llu: %.3f ms processor, %llu heap calls, from %.6f s to %.6f s\n",
                   static_cast<unsigned long long>(worst[i].number), worst[i].cpuMs,
                   static_cast<unsigned long long>(worst[i].heap), worst[i].startS,
                   worst[i].startS + worst[i].ms / 1e3);
  }
  // Early and late in the run: the median of the first and of the last
  // quarter of the frames (a cost that piles up along a run shows here).
  const std::size_t quarter = cpu.size() / 4;
  if (quarter > 0) {
    auto median = [&](auto field, bool last) {
      std::vector<double> v;
      const std::size_t from = last ? frames.size() - quarter : 0;
      for (std::size_t i = from; i < from + quarter; ++i) v.push_back(static_cast<double>(field(frames[i])));
      return quantile(v, 0.5);
    };
    auto blits = [](const Frame& f) { return f.blits; };
    auto triangles = [](const Frame& f) { return f.triangles; };
    state.counters["blits_median_first_quarter"] = median(blits, false);
    state.counters["blits_median_last_quarter"] = median(blits, true);
    state.counters["triangles_median_first_quarter"] = median(triangles, false);
    state.counters["triangles_median_last_quarter"] = median(triangles, true);
    state.counters["cpu_ms_median_first_quarter"] =
        quantile(std::vector<double>(cpu.begin(), cpu.begin() + static_cast<std::ptrdiff_t>(quarter)), 0.5);
    state.counters["cpu_ms_median_last_quarter"] =
        quantile(std::vector<double>(cpu.end() - static_cast<std::ptrdiff_t>(quarter), cpu.end()), 0.5);
  }
  state.counters["heap_calls_p99"] = quantile(heap, 0.99);
  state.counters["cpu_ms_median"] = quantile(cpu, 0.5);
  state.counters["cpu_ms_p99"] = quantile(cpu, 0.99);
  state.counters["cpu_ms_max"] = cpu.empty() ? 0.0 : *std::max_element(cpu.begin(), cpu.end());
  state.counters["frames_over_4ms"] = over4;
  state.counters["frames_over_2ms"] = over2;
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

constexpr const char* kBotRun = "bot-run.replay";

// $MORVALEN_BENCH_REPLAY plays another recording (a path) in the whole-run
// cases: bot runs of other seeds, recorded with --autoplay --record (an
// absolute path).
std::optional<Recording> loadBotRun(std::string* error) {
  const char* other = std::getenv("MORVALEN_BENCH_REPLAY");
  if (!other || !*other) return loadRecording(kBotRun, error);
  return loadRecording(other, error);
}

void BM_BotReplay(benchmark::State& state) {
  std::string error;
  const std::optional<Recording> recording = loadBotRun(&error);
  if (!recording) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::optional<Played> played;
  for (auto _ : state) played = playRecording<engine::HeadlessBackend>(*recording, std::nullopt, &error);
  if (!played) {
    state.SkipWithError(error.c_str());
    return;
  }
  reportWhole(state, pick(played->frames, [](const Frame& f) { return f.number > kWarmUp; }));
}
BENCHMARK(BM_BotReplay)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bot playing a whole run as --autoplay does: fixed steps, its touches
// only. Its own time is taken between two observers of the per-frame event
// registered just before and just after it (the event calls them in that
// order), so the game's update and drawing are not in it.
struct BotPlayed {
  std::vector<Frame> frames;
  std::vector<double> botMs;  // the bot's processor time, a frame each
  bool finished = false;
  bool stuck = false;
};

BotPlayed playBot(std::uint64_t limit) {
  prepareRun();
  auto backend = std::make_unique<TimedBackend>();
  backend->setFixedStep(true);
  backend->setScriptedOnly(true);
  std::unique_ptr<engine::Application> app = morvalenStart("menu");
  fixSeed(vexlo::GameEngine::instance(), 0);
  BotPlayed out;
  double before = 0.0;
  {
    auto monitor = std::make_unique<autoplay::RunMonitor>();
    auto& onUpdate = vexlo::GameEngine::instance()->onUpdate;
    std::shared_ptr<void> start = onUpdate.registerObserver([&](float) { before = threadCpuMs(); });
    auto bot = std::make_unique<autoplay::AutoPlayer>(
        *monitor, [&backend](const engine::InputEvent& event) { backend->queue(event); });
    std::shared_ptr<void> stop = onUpdate.registerObserver([&](float) {
      out.botMs.push_back(threadCpuMs() - before);
      if (bot->finished()) engine::Director::instance().requestQuit();
    });
    app->run(*backend, limit);
    out.finished = bot->finished();
    out.stuck = bot->stuck();
    engine::Director::instance().reset();
    stop.reset();
    bot.reset();
    start.reset();
    monitor.reset();
  }
  out.frames = std::move(backend->frames);
  app.reset();
  backend.reset();
  endRun();
  return out;
}

// A whole run is some 40,000 frames; the bot ends it well before this.
constexpr std::uint64_t kBotFrames = 120000;

void BM_BotLive(benchmark::State& state) {
  BotPlayed played;
  for (auto _ : state) played = playBot(kBotFrames);
  if (!played.finished) {
    state.SkipWithError("the bot did not finish its run");
    return;
  }
  reportWhole(state, pick(played.frames, [](const Frame& f) { return f.number > kWarmUp; }));
  std::vector<double> bot(played.botMs.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(kWarmUp, played.botMs.size())),
                          played.botMs.end());
  double total = 0.0;
  for (const double ms : bot) total += ms;
  state.counters["bot_ms_total"] = total;
  state.counters["bot_ms_mean"] = bot.empty() ? 0.0 : total / static_cast<double>(bot.size());
  state.counters["bot_ms_median"] = quantile(bot, 0.5);
  state.counters["bot_ms_p99"] = quantile(bot, 0.99);
  state.counters["bot_ms_max"] = bot.empty() ? 0.0 : *std::max_element(bot.begin(), bot.end());
  state.counters["stuck"] = played.stuck ? 1.0 : 0.0;
}
BENCHMARK(BM_BotLive)->Iterations(1)->Unit(benchmark::kMillisecond);

bool displayPresent() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Peak resident memory of the process so far, in MB. Run this case alone
// (--benchmark_filter=BM_BotReplayWindow) for the window's own figure.
double peakRssMb() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_maxrss) / 1024.0;
}

// A window shows frames in real time (a whole run is some ten minutes): the
// first minute, START and the first floors included.
constexpr std::uint64_t kWindowFrames = 3600;

void BM_BotReplayWindow(benchmark::State& state) {
  if (!displayPresent()) {
    state.SkipWithError("no display (set DISPLAY, and SDL_VIDEODRIVER to neither dummy nor offscreen)");
    return;
  }
  std::string error;
  const std::optional<Recording> recording = loadBotRun(&error);
  if (!recording) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::optional<Played> played;
  for (auto _ : state) played = playRecording<engine::SdlBackend>(*recording, kWindowFrames, &error);
  if (!played) {
    state.SkipWithError(error.c_str());
    return;
  }
  reportWhole(state, pick(played->frames, [](const Frame& f) { return f.number > kWarmUp; }));
  state.counters["start_ms"] = played->startMs;
  state.counters["peak_rss_mb"] = peakRssMb();
  state.counters["cpu_percent"] = played->wallSeconds > 0 ? 100.0 * played->cpuSeconds / played->wallSeconds : 0;
  state.counters["window_width"] = played->outputWidth;
  state.counters["window_height"] = played->outputHeight;
}
BENCHMARK(BM_BotReplayWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
