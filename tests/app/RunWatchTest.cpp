// "Watch" inside the running game: a recording made by the program itself
// plays in this process, from a fresh menu on its own seed and stored data,
// and ends on the recording's own digest; the player's stored data and
// local board are untouched, and the game is back on a fresh menu, from
// which the player's session is recorded again and replays exactly in a
// program of its own. Escape (or a tap on "Leave") ends it early.
#include <gtest/gtest.h>

#include "tests/app/ProgramRun.h"
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/Replay.h"
#include "app/RunWatch.h"
#include "app/SessionRecording.h"
#include "app/StartApp.h"
#include "app/scenes/StartEntry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Paths.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/KeyCode.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameEngine.h"
#include "game/core/services/GameSettings.h"
#include "game/gui/windows/SharedBoardSettings.h"
#include "game/gui/windows/GameLeaderboardWindow.h"
#include "game/run/RunMonitor.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int runProgram(const std::string& args, std::string* output = nullptr) {
  const std::string command =
      "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " MORVALEN_BUILD_DIR "/app/morvalen " + args + " 2>&1";
  const test_support::ProgramRun ran = test_support::runCommand(command);
  if (output) *output += ran.output;
  return ran.exitCode;
}

// Own input while the watch plays: the window's Escape or tap.
class WindowBackend : public engine::HeadlessBackend {
 public:
  using engine::HeadlessBackend::offerOwn;
};

class RunWatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("morvalen-watch-test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "recorder");
    fs::create_directories(dir / "player");
    // The bot plays 40 s of a run (kills, coins, rooms) for the recording;
    // the player has played a little of their own.
    ASSERT_EQ(runProgram("--headless --autoplay --seed 5 --frames 2400 --data-dir " + (dir / "recorder").string() +
                         " --record " + (dir / "bot.replay").string()),
              0);
    ASSERT_EQ(runProgram("--headless --autoplay --seed 9 --frames 900 --data-dir " + (dir / "player").string()), 0);
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  // Runs the game in this process: the watch is offered at frame 60, and
  // `during` sees every frame of it.
  void play(const std::function<void(RunWatch&, WindowBackend&, std::uint64_t frame)>& during,
            std::uint64_t framesAfter = 200) {
    engine::paths::setDataDir(dir / "player");
    engine::paths::setAssetsDir(MORVALEN_BUILD_DIR "/assets");
    engine::AudioEngine::Options quiet = engine::AudioEngine::defaultOptions();
    quiet.output = engine::AudioEngine::Output::Silent;
    engine::AudioEngine::configureShared(quiet);
    std::string error;
    replay = parseReplay(readFile(dir / "bot.replay"), &error);
    ASSERT_TRUE(replay) << error;
    ASSERT_TRUE(replay->end);
    std::unique_ptr<engine::Application> app = makeApplication("menu");
    WindowBackend backend;
    RunWatch watch(replay->header.rules);
    watch.attach(&backend);
    auto monitor = std::make_unique<autoplay::RunMonitor>();
    // As the program does: back from the watch, the player's session is
    // recorded again from the fresh menu, on a seed of its own; the player
    // then starts a run and plays a little of it.
    SessionRecording again(dir / "after.replay");
    backend.setInputTap([&again](const engine::InputEvent& e) { again.add(e); });
    watch.beforeReturn = [&] {
      vexlo::GameEngine::instance()->fixSeed(77);
      std::string why;
      ASSERT_TRUE(again.start(77, watch.returnFrame(), &why)) << why;
      monitor = std::make_unique<autoplay::RunMonitor>();
      auto script = engine::InputScript::load(MORVALEN_FIXTURES "/app/into-the-run.input", &why);
      ASSERT_TRUE(script) << why;
      for (engine::InputEvent e : *script) {
        e.frame += watch.returnFrame();
        backend.queue(e);
      }
    };
    std::uint64_t frame = 0;
    auto token = vexlo::GameEngine::instance()->onUpdate.registerObserver([&](float) {
      ++frame;
      if (frame == 60) watch.offer(readFile(dir / "bot.replay"), "Bot");
      watch.update();
      phases.push_back(watch.phase());
      if (watch.phase() == RunWatch::Phase::Ending && endDigest.empty()) {
        monitor->refresh();
        endDigest = monitor->digest();
      }
      during(watch, backend, frame);
      if (frame > 100 && watch.phase() == RunWatch::Phase::Idle && !returned) {
        returned = true;
        sceneAfter = morvalenRunningSceneName();
        leaderboardAfter = vexlo::plugin_Morvalen::GameLeaderboardWindow::isOpen();
        storeAfter = readFile(dir / "player" / "store.dat");
        boardAfter = fs::exists(dir / "player" / "leaderboard.txt")
                         ? std::optional<std::string>(readFile(dir / "player" / "leaderboard.txt"))
                         : std::nullopt;
        quitAt = frame + framesAfter;
      }
      if (returned && frame == quitAt) {
        sceneLater = morvalenRunningSceneName();
        monitor->refresh();
        againEnd = again.finish(backend.frame(), monitor.get(), false);
        engine::Director::instance().requestQuit();
      }
    });
    ASSERT_TRUE(app->run(backend, 20000));
    token.reset();
    engine::Director::instance().reset();
    app.reset();
  }

  static fs::path dir;
  std::optional<Replay> replay;
  std::vector<RunWatch::Phase> phases;
  std::string endDigest;
  bool returned = false;
  bool leaderboardAfter = false;
  std::string sceneAfter, sceneLater;
  std::optional<ReplayEnd> againEnd;
  // The player's stored data and local board as the watch left them.
  std::string storeAfter;
  std::optional<std::string> boardAfter;
  std::uint64_t quitAt = 0;
};

fs::path RunWatchTest::dir;

bool passedThrough(const std::vector<RunWatch::Phase>& phases, RunWatch::Phase phase) {
  return std::find(phases.begin(), phases.end(), phase) != phases.end();
}

}  // namespace

TEST_F(RunWatchTest, AWatchedRunEndsOnItsRecordingsDigestAndTheGameComesBack) {
  const std::string storeBefore = readFile(dir / "player" / "store.dat");
  ASSERT_FALSE(storeBefore.empty());
  const bool boardBefore = fs::exists(dir / "player" / "leaderboard.txt");
  const std::string board = boardBefore ? readFile(dir / "player" / "leaderboard.txt") : "";
  std::string sceneWhile;
  std::uint64_t playedFrames = 0;
  // The board's settings as the program installs them.
  using vexlo::plugin_Morvalen::SharedBoardSettings;
  std::vector<std::string> savedBoards;
  SharedBoardSettings::installed().load = [] { return SharedBoardSettings::Values{"http://127.0.0.1:9", "Me"}; };
  SharedBoardSettings::installed().save = [&savedBoards](const SharedBoardSettings::Values& v) {
    savedBoards.push_back(v.server + " " + v.name);
    return std::string();
  };
  bool mutedBefore = false, mutedWhile = false;
  play(
      [&](RunWatch& watch, WindowBackend&, std::uint64_t) {
        if (watch.phase() == RunWatch::Phase::Playing) {
          ++playedFrames;
          if (playedFrames == 1500) sceneWhile = morvalenRunningSceneName();
          // What the watched session may do in its settings window.
          if (playedFrames == 100) {
            vexlo::GameSettings* settings = vexlo::GameEngine::instance()->getSettings();
            mutedBefore = settings->get().muted;
            settings->toggleMute();
            mutedWhile = settings->get().muted;
            EXPECT_EQ(SharedBoardSettings::installed().load().name, "Me");
            SharedBoardSettings::installed().save({"http://elsewhere:1", "Other"});
          }
        }
      },
      720);
  EXPECT_NE(mutedWhile, mutedBefore);
  EXPECT_EQ(vexlo::GameEngine::instance()->getSettings()->get().muted, mutedBefore) << "the player's settings again";
  EXPECT_TRUE(savedBoards.empty()) << "the watched session saves nothing of the board's settings";
  SharedBoardSettings::installed().save({"http://127.0.0.1:9", "Me2"});
  EXPECT_EQ(savedBoards, std::vector<std::string>{"http://127.0.0.1:9 Me2"}) << "the player's settings window saves again";
  SharedBoardSettings::installed() = SharedBoardSettings();
  for (RunWatch::Phase p : {RunWatch::Phase::Starting, RunWatch::Phase::Playing, RunWatch::Phase::Ending,
                            RunWatch::Phase::Returning})
    EXPECT_TRUE(passedThrough(phases, p));
  EXPECT_EQ(sceneWhile, "game") << "the recorded session went into its run";
  // The frame it started in, then every recorded frame up to the quit.
  EXPECT_EQ(playedFrames, replay->events.back().frame + 1) << "it played to the recording's quit";
  EXPECT_EQ(endDigest, replay->end->digest) << "the watched run is the recorded one";
  EXPECT_TRUE(returned);
  EXPECT_EQ(sceneAfter, "menu");
  EXPECT_FALSE(leaderboardAfter) << "a fresh menu, as at a launch";
  // The player's own input plays again (into a run), and the session
  // recorded from the fresh menu replays to its digest in a program of its own.
  EXPECT_EQ(sceneLater, "game");
  ASSERT_TRUE(againEnd);
  EXPECT_EQ(againEnd->outcome, "running");
  std::string output;
  EXPECT_EQ(runProgram("--headless --replay " + (dir / "after.replay").string() + " --json --digest", &output), 0)
      << output;
  EXPECT_NE(output.find("\"digest\": \"" + againEnd->digest + "\""), std::string::npos) << output;
  EXPECT_NE(output.find("\"replay_digest_ok\": true"), std::string::npos) << output;
  // Nothing of the watched session reached the player's data: every entry
  // as it was (gold, items, records); the settings rows the watch's end
  // wrote back are the player's own settings from before it.
  std::map<std::string, std::string> before, after;
  std::string why;
  ASSERT_TRUE(engine::KeyValueStore::decode(storeBefore, before, &why)) << why;
  ASSERT_TRUE(engine::KeyValueStore::decode(storeAfter, after, &why)) << why;
  for (const auto& [key, value] : before) EXPECT_EQ(after[key], value) << key;
  for (const auto& [key, value] : after) {
    if (!before.count(key)) {
      EXPECT_EQ(key[0], 's') << key << " is no settings row";
    }
  }
  EXPECT_EQ(boardAfter.has_value(), boardBefore);
  if (boardBefore && boardAfter) {
    EXPECT_EQ(*boardAfter, board);
  }
}

TEST_F(RunWatchTest, EscapeOrLeaveEndsTheWatchEarly) {
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "Escape" : "Leave");
    phases.clear();
    endDigest.clear();
    returned = false;
    std::uint64_t playedFrames = 0;
    play([&](RunWatch& watch, WindowBackend& backend, std::uint64_t) {
      if (watch.phase() != RunWatch::Phase::Playing) return;
      if (++playedFrames != 400) return;
      engine::InputEvent e;
      if (byKey) {
        e.kind = engine::InputEvent::Kind::KeyDown;
        e.code = engine::kKeyEscape;
      } else {
        // A tap beside "Leave" does nothing; one on it leaves.
        const RunWatch::Box box = watch.leaveBox();
        e.kind = engine::InputEvent::Kind::TouchDown;
        e.location = {box.x - 20, box.y + box.h / 2};
        backend.offerOwn(e);
        e.location = {box.x + box.w / 2, box.y + box.h / 2};
      }
      backend.offerOwn(e);
    });
    EXPECT_EQ(playedFrames, 400u) << "it ends at the next frame";
    EXPECT_NE(endDigest, replay->end->digest);
    EXPECT_TRUE(returned);
    EXPECT_EQ(sceneAfter, "menu");
    // What the watch left unplayed is dropped: only the player's input plays.
    EXPECT_EQ(sceneLater, "game");
  }
}
