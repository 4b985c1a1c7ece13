// Runs the morvalen program itself, as the README and CI do.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::filesystem::path scratch(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("morvalen-" + name + "-" + std::to_string(getpid()));
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The JSON summary: the one output line that starts with '{'.
std::string jsonLine(const std::string& output) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line.front() == '{') return line;
  return {};
}

std::string field(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\": ";
  const auto at = json.find(key);
  if (at == std::string::npos) return "<none>";
  const auto begin = at + key.size();
  return json.substr(begin, json.find_first_of(",}", begin) - begin);
}

// The summary without its wall-clock time, which no two runs share.
// Without the fields measured on the clock or the heap, which differ from run to run.
std::string withoutRealTime(std::string json) {
  for (const char* key : {"real_seconds", "frame_ms_median", "frame_ms_p99", "frame_ms_max",
                          "heap_calls_median", "heap_calls_max"}) {
    const auto at = json.find(", \"" + std::string(key) + "\": ");
    if (at != std::string::npos) json.erase(at, json.find_first_of(",}", at + 2) - at);
  }
  return json;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct Result {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

Result run(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=dummy") {
  // Each test on data of its own: the program locks its data folder.
  const std::string data =
      (std::filesystem::temp_directory_path() / ("morvalen-run-" + std::to_string(getpid()))).string();
  const std::string command = "env " + env + " MORVALEN_DATA_DIR=" + data +
                              " SDL_AUDIODRIVER=dummy " MORVALEN_BUILD_DIR "/app/morvalen " + args + " 2>&1";
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(MorvalenRunTest, WithoutADisplayItRunsHeadlessForAFewSecondsAndSaysWhatItDid) {
  const Result r = run("--data-dir /tmp/morvalen-test-data", "-u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("ran 180 frames headless (3.00 s"), std::string::npos) << r.output;
}

TEST(MorvalenRunTest, RunsExactlyTheFramesAskedForWithScriptedInput) {
  const Result r =
      run("--headless --frames 12 --scene spine --input " MORVALEN_FIXTURES "/platform/tap-and-back.input");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("ran 12 frames headless"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("8 input events"), std::string::npos) << r.output;
}

TEST(MorvalenRunTest, HelpExitsCleanly) {
  const Result r = run("--help");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("usage: morvalen"), std::string::npos);
}

TEST(MorvalenRunTest, BadOptionsExitWithCodeTwoAndOneLineNamingTheOption) {
  const std::pair<const char*, const char*> cases[] = {
      {"--no-such-thing", "'--no-such-thing'"},
      {"--frames ten", "--frames"},
      {"--scene nowhere", "--scene"},
      {"--headless --input /nonexistent", "--input"},
  };
  for (const auto& [args, name] : cases) {
    const Result r = run(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.output.find(name), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
  }
}

TEST(MorvalenRunTest, ABadInputScriptNamesItsLine) {
  const Result r = run("--headless --input " MORVALEN_FIXTURES "/app/bad-line.input");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
}

TEST(MorvalenRunTest, WritesTheLastHeadlessFrameAsAPngOfTheDesignSize) {
  const std::filesystem::path shot =
      std::filesystem::temp_directory_path() / ("morvalen-shot-" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(shot);
  const Result r = run("--headless --frames 3 --scene blank --screenshot " + shot.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream in(shot, std::ios::binary);
  std::string head(24, '\0');
  ASSERT_TRUE(in.read(head.data(), head.size()));
  EXPECT_EQ(head.substr(1, 3), "PNG");
  auto be32 = [&](std::size_t at) {
    return (unsigned(static_cast<unsigned char>(head[at])) << 24) |
           (unsigned(static_cast<unsigned char>(head[at + 1])) << 16) |
           (unsigned(static_cast<unsigned char>(head[at + 2])) << 8) |
           unsigned(static_cast<unsigned char>(head[at + 3]));
  };
  EXPECT_EQ(be32(16), 240u);
  EXPECT_EQ(be32(20), 350u);
  std::filesystem::remove(shot);
}

TEST(MorvalenRunTest, AScreenshotThatCannotBeWrittenIsAFailure) {
  const Result r = run("--headless --frames 1 --scene blank --screenshot /nonexistent/folder/shot.png");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("--screenshot"), std::string::npos) << r.output;
}

// The sheet, its frame description and the font make every screen: without
// one of them the game refuses to start with one line naming the file.
// A missing colour table or sound is only logged.
TEST(MorvalenRunTest, RefusesToStartOnAMissingOrBrokenRequiredAsset) {
  namespace fs = std::filesystem;
  const fs::path pack = MORVALEN_BUILD_DIR "/assets";
  if (!fs::exists(pack / "sprites" / "sprites.plist")) GTEST_SKIP() << "no asset pack in " << pack;
  const fs::path copy = fs::temp_directory_path() / ("morvalen-pack-" + std::to_string(getpid()));
  auto replace = [](const fs::path& file, const std::string& bytes) {
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << bytes;
  };
  auto nanFirstFrame = [](const fs::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("<string>{{");
    text.insert(at + 10, "+nan");
    text.erase(at + 14, text.find(',', at + 14) - (at + 14));
    return text;
  };
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> sabotage;
    int exitCode;
    const char* says;  // in the last line
  };
  const Case cases[] = {
      {"missing sheet", [](const fs::path& p) { fs::remove(p / "sprites/sprites.pvr.ccz"); }, 1,
       "sprites.pvr.ccz: No such file"},
      {"broken sheet",
       [&](const fs::path& p) { replace(p / "sprites/sprites.pvr.ccz", "MVSC and then junk"); }, 1,
       "sprites.pvr.ccz"},
      {"missing frame description", [](const fs::path& p) { fs::remove(p / "sprites/sprites.plist"); }, 1,
       "sprites.plist"},
      {"frame description with NaN",
       [&](const fs::path& p) {
         replace(p / "sprites/sprites.plist", nanFirstFrame(p / "sprites/sprites.plist"));
       },
       1, "sprites.plist' line "},
      {"frame description without frames",
       [&](const fs::path& p) {
         replace(p / "sprites/sprites.plist", "<plist><dict><key>frames</key><dict></dict></dict></plist>");
       },
       1, "sprites.plist has no usable frames"},
      {"font cut to its first 30 %",
       [&](const fs::path& p) {
         const fs::path font = p / "fonts/Lato-Black.ttf";
         const std::string bytes = readFile(font);
         replace(font, bytes.substr(0, bytes.size() * 3 / 10));
       },
       1, "Lato-Black.ttf"},
      {"missing colour table and sound",
       [](const fs::path& p) {
         fs::remove(p / "cc/0.png");
         fs::remove_all(p / "sfx");
       },
       0, "ran 30 frames headless"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(copy);
    fs::copy(pack, copy, fs::copy_options::recursive);
    c.sabotage(copy);
    const Result r = run("--headless --frames 30 --assets " + copy.string());
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    std::string last = r.output.substr(0, r.output.size() - 1);
    last = last.substr(last.rfind('\n') + 1);
    EXPECT_NE(last.find(c.says), std::string::npos) << r.output;
    if (c.exitCode != 0) {
      EXPECT_EQ(last.rfind("morvalen: cannot start: ", 0), 0u) << last;
    }
  }
  fs::remove_all(copy);
}

// A scripted session into a run: recorded, replayed, and played again with
// another seed.
TEST(MorvalenRunTest, ARecordedRunReplaysExactlyAndAnotherSeedPlaysAnotherRun) {
  const auto dir = scratch("record");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "data");
  const std::string script = " --input " MORVALEN_FIXTURES "/app/into-the-run.input";
  const Result recorded =
      run("--headless --frames 700 --seed 7 --json --digest --data-dir " + (dir / "data").string() + script +
          " --record " + (dir / "run.replay").string() + " --screenshot " + (dir / "recorded.png").string());
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  EXPECT_NE(recorded.output.find("run seed 7"), std::string::npos) << recorded.output;
  // The run ended in the game's scene, whatever scene the program started in.
  EXPECT_NE(recorded.output.find("in scene 'game'"), std::string::npos) << recorded.output;
  const std::string json = jsonLine(recorded.output);
  EXPECT_EQ(field(json, "seed"), "7") << json;
  EXPECT_EQ(field(json, "outcome"), "\"running\"") << json;
  EXPECT_EQ(field(json, "frames"), "700") << json;
  for (const char* name : {"floor", "kills", "gold"}) EXPECT_NE(field(json, name), "<none>") << name;
  ASSERT_EQ(field(json, "digest").size(), 18u) << json;

  const std::string replay = readFile(dir / "run.replay");
  EXPECT_EQ(replay.rfind("morvalen-replay 1 seed 7 floors ", 0), 0u) << replay;
  EXPECT_NE(replay.find("\n700 quit\n"), std::string::npos) << replay;
  const std::string storeBefore = readFile(dir / "data" / "store.dat");

  const Result replayed = run("--headless --replay " + (dir / "run.replay").string() + " --json --digest" +
                              " --screenshot " + (dir / "replayed.png").string());
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_EQ(withoutRealTime(jsonLine(replayed.output)), withoutRealTime(json)) << replayed.output;
  EXPECT_EQ(readFile(dir / "replayed.png"), readFile(dir / "recorded.png")) << "the same final frame";
  // A replay plays on its own copy of the stored data.
  EXPECT_EQ(readFile(dir / "data" / "store.dat"), storeBefore);

  std::filesystem::remove_all(dir / "data");
  const Result other =
      run("--headless --frames 700 --seed 8 --json --digest --data-dir " + (dir / "data").string() + script);
  ASSERT_EQ(other.exitCode, 0) << other.output;
  EXPECT_NE(field(jsonLine(other.output), "digest"), field(json, "digest"));
  std::filesystem::remove_all(dir);
}

TEST(MorvalenRunTest, AReplayOfAnotherFormatOrNoReplayAtAllIsRefusedClearly) {
  const auto dir = scratch("formats");
  std::filesystem::create_directories(dir);
  const std::pair<const char*, const char*> cases[] = {
      {"morvalen-replay 2 seed 1 floors  7 version 0.1\n# store none\n10 quit\n",
       "a replay of format 2; this build plays format 1 only"},
      {"10 down 0 1 1\n", "not a replay"},
      {"morvalen-replay 1 seed 1 floors  7 version 0.1\n# store none\n10 hop\n",
       "line 3: unknown event 'hop'"},
  };
  for (const auto& [text, message] : cases) {
    std::ofstream(dir / "run.replay") << text;
    const Result r = run("--headless --replay " + (dir / "run.replay").string());
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
  }
  std::filesystem::remove_all(dir);
}

// A replay past any size a recording can reach is refused at once, not read
// into memory (the file is sparse: it takes no room on the disk).
TEST(MorvalenRunTest, AnOversizedReplayIsRefusedWithItsLimit) {
  const auto dir = scratch("oversized");
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "run.replay") << "morvalen-replay 1 seed 1 floors  7 version 0.1\n";
  std::filesystem::resize_file(dir / "run.replay", std::uintmax_t(1) << 30);
  const Result r = run("--headless --replay " + (dir / "run.replay").string());
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("is larger than the limit of"), std::string::npos) << r.output;
  std::filesystem::remove_all(dir);
}

TEST(MorvalenRunTest, VerboseLeavesThePerFrameLinesToTrace) {
  const std::string common = "--headless --frames 30 --data-dir " + scratch("trace").string();
  const Result verbose = run(common + " --verbose");
  ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
  EXPECT_EQ(count(verbose.output, "[frame]"), 0u) << verbose.output;
  EXPECT_NE(verbose.output.find("] D "), std::string::npos) << "debug lines still show: " << verbose.output;
  const Result trace = run(common + " --trace");
  EXPECT_EQ(count(trace.output, "[frame]"), 30u) << trace.output;
  std::filesystem::remove_all(scratch("trace"));
}

// The bot plays from the menu into the run through its own touches, and a
// run of the bot leaves the player's stored data alone.
TEST(MorvalenRunTest, TheBotPlaysIntoTheRunWithoutTouchingThePlayersStoredData) {
  const auto dir = scratch("bot");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const Result r = run("--headless --autoplay --seed 3 --frames 2400 --json",
                       "SDL_VIDEODRIVER=dummy MORVALEN_DATA_DIR=" + dir.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string json = jsonLine(r.output);
  EXPECT_EQ(field(json, "scene"), "\"game\"") << json;
  EXPECT_EQ(field(json, "outcome"), "\"running\"") << json;
  EXPECT_EQ(field(json, "seed"), "3") << json;
  EXPECT_GE(std::stoi(field(json, "kills")) + std::stoi(field(json, "floor")), 2)
      << "it fights and climbs: " << json;
  EXPECT_GT(count(r.output, "input events"), 0u);
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << "the bot played on a scratch copy";
  std::filesystem::remove_all(dir);
}

// The bot takes the drink a locker holds near its way and drinks it through
// the item button of the bottom HUD once she is hurt: the summary counts it.
// (Seed 46 passes two such lockers by frame 2100 and she is bitten soon
// after; a generator, zombie or combat change that moves them, or keeps her
// from being hurt, needs another seed: `--trace` shows "using ...".)
TEST(MorvalenRunTest, TheBotPicksUpADrinkAndDrinksItWhenHurt) {
  const Result r = run("--headless --autoplay --seed 46 --frames 4500 --json");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string json = jsonLine(r.output);
  EXPECT_EQ(field(json, "outcome"), "\"running\"") << json;
  EXPECT_GE(std::stoi(field(json, "items_used")), 1) << json;
  EXPECT_EQ(field(json, "gold_spent"), "0") << "the drink was free: " << json;
}

// The bot goes out of its way to the red locker on seed 43's third floor,
// opens it and closes it again with the window's "Finish", and plays on.
TEST(MorvalenRunTest, TheBotOpensTheRedLockerAndClosesItWithFinish) {
  const Result r = run("--headless --autoplay --seed 43 --frames 6300 --trace --json");
  ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
  EXPECT_EQ(count(r.output, "a detour to the red locker"), 1u);
  EXPECT_EQ(count(r.output, "closing the locker with \"Finish\""), 1u);
  EXPECT_EQ(field(jsonLine(r.output), "outcome"), "\"running\"");
}

// The bot goes to a vending machine on seed 66's third floor once its room
// is cleared, buys a burger and a drink on the window's own buttons and
// leaves with "Finish": the summary counts the gold spent. (A bot, zombie or
// generator change may move the visit: `--trace` shows "buying ...".)
TEST(MorvalenRunTest, TheBotBuysAtAVendingMachineWithTheGoldItHas) {
  const Result r = run("--headless --autoplay --seed 66 --frames 5200 --trace --json");
  ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
  EXPECT_GE(count(r.output, "buying "), 1u);
  EXPECT_EQ(count(r.output, "leaving the vending machine"), 1u);
  const std::string json = jsonLine(r.output);
  EXPECT_GE(std::stoi(field(json, "gold_spent")), 30) << json;
  EXPECT_EQ(field(json, "outcome"), "\"running\"") << json;
}

}  // namespace
