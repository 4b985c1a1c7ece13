// morvalen: starts the game in a window, or headless for tests and machines
// without a display.
#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Replay.h"
#include "app/RunSummary.h"
#include "app/StartApp.h"
#include "app/scenes/StartEntry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtil.h"
#include "engine/base/FrameStats.h"
#include "engine/base/HeapCounter.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/SdlBackend.h"
#include "engine/scene/Director.h"
#include "engine/storage/DataLock.h"
#include "engine/storage/KeyValueStore.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/RunMonitor.h"
#include "game/core/GameEngine.h"

#ifndef MORVALEN_VERSION
#define MORVALEN_VERSION "dev"
#endif

namespace {
constexpr std::uint64_t kHeadlessFrames = 180;  // three seconds of frames
// A replay cut short (the recording program crashed) plays on this long
// after its last event.
constexpr std::uint64_t kReplayTailFrames = 600;

bool displayPresent() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

int fail(const std::string& message, int code) {
  std::fprintf(stderr, "morvalen: %s\n", message.c_str());
  return code;
}

// A data folder of its own for a replay or the bot, so they never change the
// player's stored data; removed at the end, and by a later program when this
// one was killed.
class ScratchDataDir {
 public:
  ~ScratchDataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // Removes the scratch folders of programs that were killed.
  static void sweep() {
    const int swept = engine::DataLock::sweepAbandoned(std::filesystem::temp_directory_path(), kPrefix,
                                                       std::chrono::minutes(10));
    if (swept > 0) engine::logDebug("main", "removed " + std::to_string(swept) + " scratch folder(s) of killed runs");
  }
  bool make(std::string* error) {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::string pattern = (temp / (std::string(kPrefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
      if (error) *error = "cannot make a scratch data folder in " + temp.string();
      return false;
    }
    path_ = pattern;
    std::ofstream(path_ / engine::DataLock::kScratchMark).flush();
    return true;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  static constexpr const char* kPrefix = "morvalen-run-";
  std::filesystem::path path_;
};
}  // namespace

int main(int argc, char** argv) {
  // Before SDL allocates anything, so every allocation of a frame is counted.
  engine::heap::installForSdl();
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) return fail(parsed.error, 2);
  const Options& options = *parsed.options;
  if (options.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  const std::vector<std::string> scenes = startSceneNames();
  const std::string scene = options.scene.empty() ? scenes.front() : options.scene;
  if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) {
    std::string known;
    for (const auto& name : scenes) known += (known.empty() ? "" : ", ") + name;
    return fail("option --scene: no scene '" + scene + "' (known: " + known + ")", 2);
  }
  const bool gameScene = scene != "blank" && scene != "engine-test";
  if ((options.replay || options.autoplay || options.record || options.seed) && !gameScene)
    return fail("options --seed, --record, --replay and --autoplay play the game, not scene '" + scene + "'",
                2);

  engine::setLogVerbose(options.verbose);
  engine::setLogTrace(options.trace);
  if (options.assetsDir) engine::paths::setAssetsDir(*options.assetsDir);

  std::optional<Replay> replay;
  if (options.replay) {
    std::string error;
    replay = loadReplay(*options.replay, &error);
    if (!replay) return fail("option --replay: " + error, 2);
    if (replay->header.gameVersion != MORVALEN_VERSION)
      engine::logWarning("main", "this replay was recorded by version " + replay->header.gameVersion +
                                     ", not " + MORVALEN_VERSION + "; it may play differently");
  }
  ScratchDataDir::sweep();
  ScratchDataDir scratch;
  if (replay || (options.autoplay && !options.dataDir)) {
    std::string error;
    if (!scratch.make(&error)) return fail(error, 1);
    engine::paths::setDataDir(scratch.path());
    if (replay && replay->header.store) {
      std::ofstream out(scratch.path() / "store.dat", std::ios::binary);
      out << *replay->header.store;
      if (!out) return fail("cannot write the replay's stored data to " + scratch.path().string(), 1);
    }
  } else if (options.dataDir) {
    engine::paths::setDataDir(*options.dataDir);
  }

  // One program at a time on the stored data; a relaunch waits a moment for
  // the one that is quitting to let go.
  std::string lockError;
  const std::unique_ptr<engine::DataLock> dataLock =
      engine::DataLock::acquire(engine::paths::dataDir(), std::chrono::seconds(3), &lockError);
  if (!dataLock) return fail(lockError, 1);

  std::vector<engine::InputEvent> script;
  if (options.input) {
    std::string error;
    auto events = engine::InputScript::load(*options.input, &error);
    if (!events) return fail("option --input: " + error, 2);
    script = std::move(*events);
  }
  if (replay) {
    script = replay->events;
    const bool quits = std::any_of(script.begin(), script.end(), [](const engine::InputEvent& e) {
      return e.kind == engine::InputEvent::Kind::Quit;
    });
    if (!quits) {
      engine::InputEvent end;
      end.kind = engine::InputEvent::Kind::Quit;
      end.frame = (script.empty() ? 0 : script.back().frame) + kReplayTailFrames;
      script.push_back(end);
    }
  }

  bool headless = options.headless || !displayPresent();
  if (!headless && options.input) return fail("option --input needs --headless", 2);
  std::unique_ptr<engine::Backend> backend;
  if (!headless) backend = std::make_unique<engine::SdlBackend>();
  std::optional<std::uint64_t> frames = options.frames;
  // A replay and the bot play to the end of their run.
  const bool toTheEnd = replay || options.autoplay;

  std::unique_ptr<engine::Application> app = makeApplication(scene);

  // The seed of the session: a replay's own; --seed; or, for a recording or
  // the bot, one drawn now so that the session can be played again.
  std::optional<std::uint32_t> seed = options.seed;
  if (replay) seed = replay->header.seed;
  if (!seed && (options.record || options.autoplay)) seed = vexlo::RunSeeds::clockSeed();
  if (seed) vexlo::GameEngine::instance()->fixSeed(*seed);
  std::unique_ptr<autoplay::RunMonitor> monitor;
  if (gameScene) monitor = std::make_unique<autoplay::RunMonitor>();

  ReplayWriter recorder;
  if (options.record) {
    ReplayHeader header;
    header.seed = *seed;
    header.gameVersion = MORVALEN_VERSION;
    header.store =
        engine::readFile(engine::paths::dataDir() / "store.dat", engine::KeyValueStore::kMaxFileBytes);
    std::string error;
    if (!recorder.open(*options.record, header, &error)) return fail("option --record: " + error, 2);
  }

  engine::Backend* current = nullptr;
  std::unique_ptr<autoplay::AutoPlayer> bot;
  if (options.autoplay) {
    bot = std::make_unique<autoplay::AutoPlayer>(*monitor, [&current](const engine::InputEvent& event) {
      // Delivered before the next frame, as a finger's would be.
      if (current) current->queue(event);
    });
  }
  // Ends the program once a replay's or the bot's run is over.
  std::shared_ptr<void> endToken;
  if (toTheEnd && monitor && !replay) {
    endToken = vexlo::GameEngine::instance()->onUpdate.registerObserver([&](float) {
      if (bot && bot->finished()) engine::Director::instance().requestQuit();
    });
  }
  auto prepare = [&](engine::Backend& b) {
    current = &b;
    b.queue(script);
    if (replay || options.record || options.autoplay) b.setFixedStep(true);
    if (replay || options.autoplay) b.setScriptedOnly(true);
    if (options.record) b.setInputTap([&recorder](const engine::InputEvent& e) { recorder.add(e); });
  };

  const auto started = std::chrono::steady_clock::now();
  std::optional<std::uint64_t> ran;
  if (backend) {
    prepare(*backend);
    ran = app->run(*backend, frames);
    if (!ran && app->launchFailed())
      return fail(app->launchError().empty() ? "the game could not start" : app->launchError(), 1);
    if (!ran) {
      // The window did not open, so nothing was launched yet.
      engine::logWarning("main", "no window; running headless instead");
      headless = true;
    }
  }
  engine::HeadlessBackend* offscreen = nullptr;
  if (headless) {
    // Headless runs are tests and machines without a display: no sound device
    // unless one is asked for by name.
    if (!std::getenv("MORVALEN_AUDIO_DEVICE")) {
      engine::AudioEngine::Options quiet = engine::AudioEngine::defaultOptions();
      quiet.output = engine::AudioEngine::Output::Silent;
      engine::AudioEngine::configureShared(quiet);
    }
    auto memory = std::make_unique<engine::HeadlessBackend>();
    offscreen = memory.get();
    backend = std::move(memory);
    prepare(*backend);
    if (!frames && !toTheEnd) frames = kHeadlessFrames;
    ran = app->run(*backend, frames);
    if (!ran) return fail(app->launchError().empty() ? "cannot run, even headless" : app->launchError(), 1);
  }
  const double realSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (options.record) {
    if (monitor) recorder.setFloors(monitor->status().floorCount);
    if (!recorder.close(backend->frame()))
      engine::logError("main", "--record: the replay could not be finished");
  }

  int status = 0;
  if (options.screenshot) {
    std::string error;
    if (backend->writeScreenshot(*options.screenshot, &error)) {
      std::printf("morvalen: wrote %s\n", options.screenshot->string().c_str());
    } else {
      status = fail("--screenshot: cannot write " + options.screenshot->string() + ": " + error, 1);
    }
  }
  const engine::FrameStats::Summary stats = engine::FrameStats::shared().summary();
  // The scene that was running at the end, not the one the program started in.
  std::string endScene = gameScene ? morvalenRunningSceneName() : scene;
  if (endScene.empty()) endScene = scene;
  const double gameSeconds = static_cast<double>(*ran) * engine::Director::instance().animationInterval();
  if (offscreen) {
    std::printf(
        "morvalen: ran %llu frames headless (%.2f s of game time) in scene '%s', %zu input events, "
        "%llu frames animated, frame median %.3f ms, p99 %.3f ms\n",
        static_cast<unsigned long long>(*ran), gameSeconds, endScene.c_str(), offscreen->eventsDelivered(),
        static_cast<unsigned long long>(engine::Director::instance().frameCount()), stats.frameMsMedian,
        stats.frameMsP99);
  }
  if (options.stats) std::fputs(engine::FrameStats::format(stats).c_str(), stdout);
  if (monitor && (options.json || options.digest || toTheEnd)) {
    const autoplay::RunStatus& run = monitor->status();
    RunSummary summary;
    if (run.started) summary.seed = run.seed;
    summary.outcome = bot && bot->stuck() ? "stuck" : autoplay::outcomeName(run.outcome);
    summary.scene = endScene;
    summary.floor = run.floorReached;
    summary.floorCount = run.floorCount;
    summary.kills = run.kills;
    summary.gold = run.gold;
    summary.goldEarned = run.goldEarned;
    summary.goldSpent = run.goldSpent;
    summary.itemsUsed = run.itemsUsed;
    summary.frames = *ran;
    summary.gameSeconds = gameSeconds;
    summary.realSeconds = realSeconds;
    if (stats.frames > 0) {
      summary.frameMsMedian = stats.frameMsMedian;
      summary.frameMsP99 = stats.frameMsP99;
      summary.frameMsMax = stats.frameMsMax;
      summary.heapCallsMedian = stats.heapCallsMedian;
      summary.heapCallsMax = stats.heapCallsMax;
    }
    if (options.digest) summary.digest = monitor->digest();
    if (replay && replay->header.floors && run.started && replay->header.floors != run.floorCount)
      engine::logWarning("main", "the replay's run has " + std::to_string(run.floorCount) +
                                     " floors, the recording's had " + std::to_string(replay->header.floors));
    std::printf("%s\n", options.json ? summary.toJson().c_str() : ("morvalen: " + summary.toText()).c_str());
  }
  std::fflush(stdout);
  endToken.reset();
  bot.reset();
  monitor.reset();
  engine::Director::instance().reset();
  app.reset();
  backend.reset();
  SDL_Quit();
  return status;
}
