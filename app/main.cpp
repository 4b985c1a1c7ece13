// morvalen: starts the game in a window, or headless for tests and machines
// without a display.
#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/BuildInfo.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/RunSummary.h"
#include "app/RunWatch.h"
#include "app/SessionRecording.h"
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
#include "game/run/RunMonitor.h"
#include "game/core/GameEngine.h"
#include "game/online/OnlineQueue.h"
#include "game/online/RunUpload.h"
#include "game/gui/windows/SharedBoardSettings.h"
#include "game/online/SharedBoardClient.h"

namespace {
constexpr std::uint64_t kHeadlessFrames = 180;  // three seconds of frames
// A replay cut short (the recording program crashed) plays on this long
// after its last event.
constexpr std::uint64_t kReplayTailFrames = 600;

bool displayPresent() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) return false;
#ifdef _WIN32
  return true;  // a Windows session always has its desktop
#else
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
}

// Prints the message and hands the code back, so that callers can write "return fail(...)". Code 2
// is used for problems with the options and the files they name, 1 for failures while setting up
// or running.
int fail(const std::string& message, int code) {
  std::fprintf(stderr, "morvalen: %s\n", message.c_str());
  return code;
}

// Exit statuses a replay adds to 1 (cannot run) and 2 (bad command line or file).
constexpr int kExitOtherBuild = 3;      // recorded under other rules
constexpr int kExitDigestMismatch = 4;  // ended on another digest than the recording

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
                                                       std::chrono::minutes(10)) +
                      engine::DataLock::sweepAbandoned(std::filesystem::temp_directory_path(),
                                                       RunWatch::kScratchPrefix, std::chrono::minutes(10));
    if (swept > 0) engine::logDebug("main", "removed " + std::to_string(swept) + " scratch folder(s) of killed runs");
  }
  bool make(std::string* error) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
#ifdef _WIN32
    // A new folder of a random name (the user's own temp folder).
    std::random_device device;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::filesystem::path candidate = temp / (std::string(kPrefix) + std::to_string(device()));
      if (std::filesystem::create_directory(candidate, ec)) path_ = candidate;
    }
#else
    std::string pattern = (temp / (std::string(kPrefix) + "XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
#endif
    if (path_.empty()) {
      if (error) *error = "cannot make a scratch data folder in " + temp.string();
      return false;
    }
    // Marks the folder as one of ours, for the sweep after a killed run.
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
  if (options.version) {
    std::printf("%s\n", versionLine().c_str());
    return 0;
  }

  std::optional<Replay> replay;
  if (options.replay) {
    std::string error;
    replay = loadReplay(*options.replay, &error);
    if (!replay) return fail("option --replay: " + error, 2);
    if (replay->cutLine > 0)
      engine::logWarning("main", "the replay is cut off in line " + std::to_string(replay->cutLine) +
                                     "; it plays up to line " + std::to_string(replay->cutLine - 1));
    const std::string rules = rulesId();
    if (replay->header.rules != rules) {
      const std::string what = "this replay was recorded by another build (rules " + replay->header.rules +
                               ", commit " + replay->header.commit + "; this one is rules " + rules +
                               ", commit " + buildCommit() + ")";
      if (!options.replayAnyBuild)
        return fail(what + ": --replay-any-build plays it anyway", kExitOtherBuild);
      engine::logWarning("main", what + "; playing it anyway");
    }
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

  // --- Shared board (game/online): the "Server" setting and the queue of
  // finished runs, sent on a thread of their own. Replays and the bot's
  // scratch sessions keep theirs in the scratch folder.
  std::unique_ptr<vexlo::online::OnlineQueue> board;
  std::unique_ptr<vexlo::online::SharedBoardClient> boardView;
  // "Watch": a listed run played again in this window.
  std::unique_ptr<RunWatch> watch;
  std::filesystem::path boardRecording;
  {
    board = std::make_unique<vexlo::online::OnlineQueue>(engine::paths::dataDir(),
                                                         vexlo::online::makeDefaultTransport());
    vexlo::online::OnlineState kept = board->state();
    if (options.server) kept.server = vexlo::online::normalizeServer(*options.server).value_or("");
    if (options.boardName) kept.name = *options.boardName;
    if (options.server || options.boardName) board->configure(kept.server, kept.name);
    // The settings window's "Board": read and stored here, used from the next start.
    vexlo::plugin_Morvalen::SharedBoardSettings& edit = vexlo::plugin_Morvalen::SharedBoardSettings::installed();
    edit.load = [q = board.get()] {
      const vexlo::online::OnlineState state = q->state();
      return vexlo::plugin_Morvalen::SharedBoardSettings::Values{state.server, state.name};
    };
    edit.save = [q = board.get()](const vexlo::plugin_Morvalen::SharedBoardSettings::Values& values) {
      std::string server;
      if (!values.server.empty()) {
        const std::optional<std::string> normal = vexlo::online::normalizeServer(values.server);
        if (!normal) return std::string("Not a board's address (http://host:port)");
        server = *normal;
      }
      q->configure(server, values.name);
      return std::string();
    };
    if (!replay && !kept.server.empty()) {
      board->start();
      // The leaderboard window's "(everyone)" tabs, "Sent" and "Watch".
      boardView = std::make_unique<vexlo::online::SharedBoardClient>(kept.server,
                                                                     vexlo::online::makeDefaultTransport());
      boardView->identity = [q = board.get()] {
        const vexlo::online::OnlineState state = q->state();
        return vexlo::online::SharedBoardClient::Identity{state.name, state.token,
                                                          static_cast<int>(state.pending.size())};
      };
      if (gameScene) {
        watch = std::make_unique<RunWatch>(rulesId());
        boardView->play = [w = watch.get()](std::string recording, std::string whose) {
          w->offer(std::move(recording), std::move(whose));
        };
        boardView->cannotPlay = [w = watch.get()](std::string why) { w->offerFailure(std::move(why)); };
      }
      vexlo::plugin_Morvalen::SharedBoardSource::installed() = boardView.get();
      // The session is recorded so that the board can replay its run.
      if (!options.record && gameScene) boardRecording = engine::paths::dataDir() / "board-session.replay";
    }
  }
  // --- end shared board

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
  // The frame the replay's input ends on; a replay stopped sooner (--frames,
  // a closed window) is not held to the recording's end.
  std::uint64_t replayEnds = 0;
  if (replay) {
    replayEnds = UINT64_MAX;
    for (const engine::InputEvent& e : script)
      if (e.kind == engine::InputEvent::Kind::Quit) replayEnds = std::min(replayEnds, e.frame);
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
  if (!seed && (options.record || !boardRecording.empty() || options.autoplay)) seed = vexlo::RunSeeds::clockSeed();
  if (seed) vexlo::GameEngine::instance()->fixSeed(*seed);
  std::unique_ptr<autoplay::RunMonitor> monitor;
  if (gameScene) monitor = std::make_unique<autoplay::RunMonitor>();

  const std::optional<std::filesystem::path> recordTo =
      options.record ? options.record
                     : (boardRecording.empty() ? std::nullopt : std::optional<std::filesystem::path>(boardRecording));
  std::optional<SessionRecording> recording;
  if (recordTo) {
    recording.emplace(*recordTo);
    std::string error;
    if (!recording->start(*seed, 0, &error)) return fail("option --record: " + error, 2);
  }

  engine::Backend* current = nullptr;
  std::unique_ptr<autoplay::AutoPlayer> bot;
  // The session's recording ends once: when the program does, or when a
  // watched run takes the window over (what follows is not this session's).
  bool sessionFinished = false;
  auto finishSession = [&] {
    if (sessionFinished) return;
    sessionFinished = true;
    // What the last frame did (a kill, a coin), as the save on quitting has
    // it: the run's update comes after the monitor's in each frame.
    if (monitor) monitor->refresh();
    if (!recording) return;
    const std::optional<ReplayEnd> end =
        recording->finish(current ? current->frame() : 0, monitor.get(), bot && bot->stuck());
    if (!end || !monitor) return;
    // A session whose run started goes to the shared board.
    const autoplay::RunStatus& run = monitor->status();
    if (board && !replay && run.started && !board->state().server.empty()) {
      if (auto text = engine::readFile(recording->file(), std::size_t(8) << 20)) {
        vexlo::online::RunClaim claim;
        claim.seed = run.seed;
        claim.outcome = end->outcome;
        claim.floor = run.floorReached;
        claim.kills = run.kills;
        claim.gold = run.gold;
        claim.digest = end->digest;
        board->enqueue(vexlo::online::makeUpload(*text, claim, rulesId()));
      }
    }
  };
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
    if (replay || recordTo || options.autoplay) b.setFixedStep(true);
    if (replay || options.autoplay) b.setScriptedOnly(true);
    if (recording) b.setInputTap([&recording](const engine::InputEvent& e) { recording->add(e); });
    if (watch) watch->attach(&b);
  };
  std::shared_ptr<void> watchToken;
  if (watch) {
    watch->beforeWatch = [&finishSession] { finishSession(); };
    // Back from a watched run, the session is recorded for the board again
    // from the player's fresh menu, as from a launch: a seed of its own and
    // the stored data as it is now. (A --record file is the user's: it
    // ended where the watch began.)
    watch->beforeReturn = [&] {
      if (!recording || options.record || !sessionFinished) return;
      const std::uint32_t again = vexlo::RunSeeds::clockSeed();
      vexlo::GameEngine::instance()->fixSeed(again);
      std::string error;
      if (!recording->start(again, watch->returnFrame(), &error)) {
        engine::logWarning("main", "the session cannot be recorded again after the watch: " + error);
        return;
      }
      // The watched run is not this session's: follow the next one afresh.
      if (!bot) monitor = std::make_unique<autoplay::RunMonitor>();
      sessionFinished = false;
    };
    watchToken = vexlo::GameEngine::instance()->onUpdate.registerObserver([w = watch.get()](float) { w->update(); });
  }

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
  if (sessionFinished && monitor) monitor->refresh();
  finishSession();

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
    summary.outcome = endOutcome(run, bot && bot->stuck());
    if (replay) {
      summary.replay.emplace();
      summary.replay->rules = replay->header.rules;
      if (!replay->end) {
        engine::logInfo("main",
                        "the replay has no end line (its recording did not finish): nothing to check");
      } else if (*ran < replayEnds) {
        engine::logInfo("main", "the replay was stopped before its end; its digest is not checked");
      } else {
        const bool same = monitor->digest() == replay->end->digest;
        summary.replay->digestOk = same;
        if (!same) {
          fail(
              "the replay ended on digest " + monitor->digest() + ", the recording on " + replay->end->digest,
              0);
          if (status == 0) status = kExitDigestMismatch;
        } else if (options.replayAnyBuild) {
          engine::logInfo("main", "the replay ended on the recording's own digest " + monitor->digest());
        }
        // The bot gave up on the recorded run; the replay, without the bot,
        // stops where it did.
        if (same && replay->end->outcome == "stuck" && summary.outcome == "running")
          summary.outcome = "stuck";
      }
    }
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
  // What is not sent in a moment stays queued for the next launch.
  if (board && !board->state().server.empty() && !board->flush(std::chrono::milliseconds(3000)))
    std::fprintf(stderr, "morvalen: the shared board could not be reached; the run stays queued\n");
  std::fflush(stdout);
  vexlo::plugin_Morvalen::SharedBoardSource::installed() = nullptr;
  watchToken.reset();
  endToken.reset();
  bot.reset();
  monitor.reset();
  engine::Director::instance().reset();
  app.reset();
  // The board's fetches end first (a recording on its way hands itself to
  // the watch), then the watch, before the window goes.
  boardView.reset();
  if (watch) watch->attach(nullptr);
  watch.reset();
  backend.reset();
  SDL_Quit();
  return status;
}
