// Runs the morvalen program itself, as the README and CI do.
#include <gtest/gtest.h>

#include "tests/app/ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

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

// The summary without the fields only a replay's has.
std::string withoutReplayCheck(std::string json) {
  for (const char* key : {"rules", "replay_digest_ok"}) {
    const auto at = json.find(", \"" + std::string(key) + "\": ");
    if (at != std::string::npos) json.erase(at, json.find_first_of(",}", at + 2) - at);
  }
  return json;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

using Result = test_support::ProgramRun;  // stdout and stderr

// `timeoutSeconds` (0: none) ends a program that would run on without end.
Result run(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=dummy",
           int timeoutSeconds = 0) {
  // Each test on data of its own: the program locks its data folder.
  const std::string data =
      (std::filesystem::temp_directory_path() / ("morvalen-run-" + std::to_string(getpid()))).string();
  const std::string command = (timeoutSeconds > 0 ? "timeout " + std::to_string(timeoutSeconds) + " " : "") +
                              "env " + env + " MORVALEN_DATA_DIR=" + data +
                              " SDL_AUDIODRIVER=dummy " MORVALEN_BUILD_DIR "/app/morvalen " + args + " 2>&1";
  return test_support::runCommand(command);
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

  // The first line names the build as --version does; the file ends with
  // the recording's own digest and outcome after its quit.
  const std::string replay = readFile(dir / "run.replay");
  const std::vector<std::string> lines = linesOf(replay);
  ASSERT_GE(lines.size(), 4u) << replay;
  std::smatch build;
  const std::string version = run("--version").output;
  ASSERT_TRUE(std::regex_match(version, build, std::regex("morvalen (\\S+) (rules \\S+ commit \\S+)\n")))
      << version;
  EXPECT_EQ(lines[0], "morvalen-replay 2 seed 7 floors  " + field(json, "floors") + " version " +
                          build[1].str() + " " + build[2].str())
      << replay;
  EXPECT_EQ(lines[lines.size() - 2], "700 quit") << replay;
  EXPECT_EQ(lines.back(), "# end digest " + field(json, "digest").substr(1, 16) + " outcome running floor " +
                              field(json, "floor") + " kills " + field(json, "kills"))
      << replay;
  EXPECT_EQ(replay.back(), '\n');
  const std::string storeBefore = readFile(dir / "data" / "store.dat");

  const Result replayed = run("--headless --replay " + (dir / "run.replay").string() + " --json --digest" +
                              " --screenshot " + (dir / "replayed.png").string());
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  const std::string replayedJson = jsonLine(replayed.output);
  EXPECT_EQ(withoutReplayCheck(withoutRealTime(replayedJson)), withoutRealTime(json)) << replayed.output;
  EXPECT_EQ(field(replayedJson, "replay_digest_ok"), "true") << replayedJson;
  EXPECT_EQ(field(replayedJson, "rules"),
            "\"" + build[2].str().substr(6, build[2].str().find(" commit") - 6) + "\"")
      << replayedJson;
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

TEST(MorvalenRunTest, ASeedTypedInTheMissionWindowPlaysTheRunOfThatSeed) {
  const auto dir = scratch("typed");
  auto play = [&](const std::string& args) {
    std::filesystem::remove_all(dir);
    const Result r = run("--headless --frames 900 --json --digest --data-dir " + dir.string() + " " + args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r;
  };
  const Result typed = play("--input " MORVALEN_FIXTURES "/app/typed-seed.input");
  EXPECT_NE(typed.output.find("seed 12345 chosen"), std::string::npos) << typed.output;
  const Result fixed = play("--seed 12345 --input " MORVALEN_FIXTURES "/app/play-then-start.input");
  EXPECT_EQ(field(jsonLine(typed.output), "seed"), "12345");
  EXPECT_EQ(field(jsonLine(typed.output), "digest"), field(jsonLine(fixed.output), "digest"))
      << "the same building, zombies and all";
  std::filesystem::remove_all(dir);
}

TEST(MorvalenRunTest, ARunPlayedWithKeysAndAGamepadIsRecordedAndReplaysExactly) {
  const auto dir = scratch("keys");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string common = "--headless --frames 700 --seed 7 --json --digest --data-dir ";
  const Result recorded = run(common + (dir / "data").string() + " --input " MORVALEN_FIXTURES
                              "/app/keys-and-pad.input --record " + (dir / "keys.replay").string());
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const std::string replay = readFile(dir / "keys.replay");
  EXPECT_NE(replay.find(" stick 0.5 -0.75\n"), std::string::npos) << replay;
  EXPECT_NE(replay.find(" key down 100\n"), std::string::npos) << replay;
  const Result replayed = run("--headless --replay " + (dir / "keys.replay").string() + " --json --digest");
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_EQ(field(jsonLine(replayed.output), "digest"), field(jsonLine(recorded.output), "digest"));

  // The keys moved her: without them the run ends elsewhere.
  std::filesystem::remove_all(dir / "data");
  const Result still = run(common + (dir / "data").string() + " --input " MORVALEN_FIXTURES
                           "/app/play-then-start.input");
  EXPECT_NE(field(jsonLine(still.output), "digest"), field(jsonLine(recorded.output), "digest"));
  std::filesystem::remove_all(dir);
}

// Pausing stops the world, its timers and its random numbers: a run paused
// for any number of frames (and the same input after it) ends exactly as the
// run that was never paused, however the pause was opened and closed. The
// pause opens before frame `from` and is gone before frame `to`.
TEST(MorvalenRunTest, APauseOfAnyLengthLeavesTheRunExactlyAsAnUnpausedOne) {
  namespace fs = std::filesystem;
  const auto dir = scratch("pause");
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Line {
    int frame;
    std::string what;
  };
  // Into the run, a walk, then (once she runs again) more walking and a slash.
  const std::vector<Line> base = {{60, "down 0 120 88"},   {62, "up 0 120 88"},     {150, "down 0 176 88"},
                                  {152, "up 0 176 88"},    {300, "down 0 200 250"}, {302, "up 0 200 250"},
                                  {400, "down 0 40 100"},  {402, "up 0 40 100"},    {500, "down 0 120 175"},
                                  {505, "move 0 150 200"}, {510, "move 0 180 260"}, {512, "up 0 180 260"}};
  constexpr int kEnd = 700;
  constexpr int kFrom = 310;  // she is on her way to the first tap's spot
  auto write = [&](const std::string& name, int shift, const std::vector<Line>& extra) {
    std::vector<Line> lines;
    for (const Line& l : base) lines.push_back({l.frame >= kFrom ? l.frame + shift : l.frame, l.what});
    lines.insert(lines.end(), extra.begin(), extra.end());
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.frame < b.frame; });
    std::ofstream out(dir / name);
    for (const Line& l : lines) out << l.frame << ' ' << l.what << '\n';
    return (dir / name).string();
  };
  int runs = 0;
  auto digestOf = [&](const std::string& script, int frames, const std::string& more = "") {
    // Fresh stored data each time: what a run stores (the tutorial seen) changes the next.
    const fs::path data = dir / ("data" + std::to_string(runs++));
    const Result r = run("--headless --seed 11 --json --digest --frames " + std::to_string(frames) +
                         " --data-dir " + data.string() + " --input " + script + more);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return field(jsonLine(r.output), "digest");
  };
  const std::string unpaused = digestOf(write("plain.input", 0, {}), kEnd);
  ASSERT_EQ(unpaused.size(), 18u);

  const std::string p = "key down " + std::to_string(40 + ('p' - 'a'));
  struct Case {
    const char* how;
    int length;
    std::vector<Line> extra;
  };
  const std::vector<Case> cases = {
      {"P, then P after 1 frame", 1, {{kFrom, p}, {kFrom + 1, p}}},
      {"P, then P after 37 frames", 37, {{kFrom, p}, {kFrom + 37, p}}},
      // The corner button's click comes with the finger's lift.
      {"the pause button, then P",
       90,
       {{kFrom - 1, "down 0 225 335"}, {kFrom, "up 0 225 335"}, {kFrom + 90, p}}},
      // Focus lost and back: the window stays until "Resume" is pressed.
      {"focus loss, then Resume",
       400,
       {{kFrom, "background"},
        {kFrom + 100, "foreground"},
        {kFrom + 399, "down 0 120 188"},
        {kFrom + 400, "up 0 120 188"}}},
  };
  // While paused the world stands still: at the end of the pause it is as
  // it was when the pause began, though the unpaused run moved on meanwhile.
  // (The digest is taken after the last frame has run.)
  const std::string atPause = digestOf(write("plain.input", 0, {}), kFrom);
  for (const Case& c : cases) {
    const std::string script = write("paused.input", c.length, c.extra);
    EXPECT_EQ(digestOf(script, kEnd + c.length), unpaused) << c.how;
    EXPECT_EQ(digestOf(script, kFrom + c.length), atPause) << c.how;
    if (c.length >= 37) {
      EXPECT_NE(digestOf(write("plain.input", 0, {}), kFrom + c.length), atPause) << c.how;
    }
  }

  // A recorded session with a pause replays to the same digest.
  const std::string script = write("recorded.input", 37, cases[1].extra);
  const std::string recorded = digestOf(script, kEnd + 37, " --record " + (dir / "paused.replay").string());
  EXPECT_EQ(recorded, unpaused);
  const Result replayed = run("--headless --json --digest --replay " + (dir / "paused.replay").string());
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_EQ(field(jsonLine(replayed.output), "digest"), unpaused) << replayed.output;
  fs::remove_all(dir);
}

TEST(MorvalenRunTest, AReplayOfAnotherFormatOrNoReplayAtAllIsRefusedClearly) {
  const auto dir = scratch("formats");
  std::filesystem::create_directories(dir);
  const std::pair<const char*, const char*> cases[] = {
      {"morvalen-replay 1 seed 1 floors  7 version 0.1\n# store none\n10 quit\n",
       "a replay of format 1; this build plays format 2 only"},
      {"morvalen-replay 3 seed 1 floors  7 version 9.0 rules 9.0-0 commit unknown\n# store none\n10 quit\n",
       "a replay of format 3; this build plays format 2 only"},
      {"10 down 0 1 1\n", "not a replay"},
      {"morvalen-replay 2 seed 1 floors  7 version 0.1\n# store none\n10 quit\n",
       "the first line has no rules identifier"},
      {"morvalen-replay 2 seed 1 floors  7 version 0.1 rules R commit C\n# store none\n10 hop\n",
       "line 3: unknown event 'hop'"},
      {"morvalen-replay 2 seed 1 floors  7 version 0.1 rules R commit C\n# store none\n10 quit\n"
       "# end digest 12 outcome won floor 1 kills 2\n",
       "line 4: not an end line"},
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
  std::ofstream(dir / "run.replay") << "morvalen-replay 2 seed 1 floors  7 version 0.1 rules R commit C\n";
  std::filesystem::resize_file(dir / "run.replay", std::uintmax_t(1) << 30);
  const Result r = run("--headless --replay " + (dir / "run.replay").string());
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("is larger than the limit of"), std::string::npos) << r.output;
  std::filesystem::remove_all(dir);
}

TEST(MorvalenRunTest, VersionPrintsOneLineWithTheRulesOfThePackInUse) {
  namespace fs = std::filesystem;
  const std::regex line(
      "morvalen ([0-9]+\\.[0-9]+(\\.[0-9]+)?) rules (\\S+) commit ([0-9a-f]{7,40}|unknown)\n");
  const Result r = run("--version");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(r.output, parts, line)) << r.output;
  EXPECT_EQ(parts[3].str().rfind(parts[1].str() + "-", 0), 0u) << "the rules start with the version";
  EXPECT_EQ(parts[1].str(), MORVALEN_PROJECT_VERSION) << "the version is the project's";
  EXPECT_EQ(run("--version").output, r.output) << "the same build and pack, the same line";

  // The rules follow the pack's data the simulation reads, and nothing else.
  const fs::path pack = MORVALEN_BUILD_DIR "/assets";
  if (!fs::exists(pack / "sprites" / "sprites.plist")) GTEST_SKIP() << "no asset pack in " << pack;
  const std::string rules = parts[3].str();
  const fs::path copy = scratch("rules-pack");
  const std::pair<const char*, bool> cases[] = {
      {"sprites/sprites.plist", true},
      {"fonts/Lato-Black.ttf", true},
      {"sfx/coin1.ogg", false},
      {"cc/0.png", false},
  };
  for (const auto& [file, changes] : cases) {
    SCOPED_TRACE(file);
    fs::remove_all(copy);
    fs::copy(pack, copy, fs::copy_options::recursive);
    std::ofstream(copy / file, std::ios::binary | std::ios::app) << ' ';
    const Result other = run("--version --assets " + copy.string());
    ASSERT_TRUE(std::regex_match(other.output, parts, line)) << other.output;
    EXPECT_EQ(parts[3].str() != rules, changes) << other.output;
  }
  fs::remove_all(copy);
}

// A short recorded session into the run, and the checks its replay makes.
class ReplayCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = scratch(std::string("check-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    const Result r = run(
        "--headless --frames 600 --seed 11 --json --digest --data-dir " + (dir / "data").string() +
        " --input " MORVALEN_FIXTURES "/app/into-the-run.input --record " + (dir / "run.replay").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    recordedJson = jsonLine(r.output);
    recording = readFile(dir / "run.replay");
    lines = linesOf(recording);
    ASSERT_GE(lines.size(), 4u) << recording;
    ASSERT_EQ(lines.back().rfind("# end digest ", 0), 0u) << recording;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  Result replay(const std::string& bytes, const std::string& flags = "") {
    writeFile(dir / "edited.replay", bytes);
    return run("--headless --json --digest --replay " + (dir / "edited.replay").string() + " " + flags,
               "SDL_VIDEODRIVER=dummy", 120);
  }
  // The recording with line `index` (from 0) replaced, or left out when `line` is none.
  std::string edited(std::size_t index, const std::optional<std::string>& line) const {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i != index)
        out += lines[i] + "\n";
      else if (line)
        out += *line + "\n";
    }
    return out;
  }
  std::string replaced(std::size_t index, const std::string& what, const std::string& with) const {
    std::string line = lines[index];
    const auto at = line.find(what);
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) line.replace(at, what.size(), with);
    return edited(index, line);
  }
  std::string recordedDigest() const { return field(recordedJson, "digest").substr(1, 16); }

  std::filesystem::path dir;
  std::string recordedJson, recording;
  std::vector<std::string> lines;
};

TEST_F(ReplayCheck, AReplayEndingOnAnotherDigestThanItsRecordingExitsWithFour) {
  struct Case {
    const char* name;
    std::string bytes;
    int exitCode;
    const char* digestOk;
    std::string recordedEnd;  // the digest the end line says
    std::string flags = "";
  };
  const Case cases[] = {
      {"as recorded", recording, 0, "true", recordedDigest()},
      {"another digest at the end", replaced(lines.size() - 1, recordedDigest(), "0123456789abcdef"), 4,
       "false", "0123456789abcdef"},
      {"another seed in the header", replaced(0, "seed 11 ", "seed 12 "), 4, "false", recordedDigest()},
      {"no end line", edited(lines.size() - 1, std::nullopt), 0, "null", ""},
      {"stopped before its end", recording, 0, "null", "", "--frames 300"},
      {"stopped at its end", recording, 0, "true", recordedDigest(), "--frames 600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = replay(c.bytes, c.flags);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    const std::string json = jsonLine(r.output);
    EXPECT_EQ(field(json, "replay_digest_ok"), c.digestOk) << json;
    EXPECT_EQ(count(r.output, "morvalen: the replay ended on digest "), c.exitCode == 4 ? 1u : 0u)
        << r.output;
    if (c.exitCode == 4) {
      EXPECT_NE(r.output.find(", the recording on " + c.recordedEnd), std::string::npos) << r.output;
    }
  }
}

TEST_F(ReplayCheck, AReplayOfOtherRulesIsRefusedWithOneLineUnlessAskedToPlayItAnyway) {
  std::smatch rules;
  ASSERT_TRUE(std::regex_search(lines[0], rules, std::regex(" rules (\\S+) commit ")));
  const std::string other = replaced(0, " rules " + rules[1].str() + " ", " rules 0.0.1-00000000deadbeef ");
  const Result refused = replay(other);
  EXPECT_EQ(refused.exitCode, 3) << refused.output;
  EXPECT_EQ(refused.output.find('\n'), refused.output.size() - 1) << "one line: " << refused.output;
  EXPECT_NE(refused.output.find("another build (rules 0.0.1-00000000deadbeef"), std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find("--replay-any-build"), std::string::npos) << refused.output;
  EXPECT_EQ(jsonLine(refused.output), "") << "nothing was played";

  // Played anyway, it says whether it ended where the recording did.
  const Result played = replay(other, "--replay-any-build");
  EXPECT_EQ(played.exitCode, 0) << played.output;
  EXPECT_EQ(field(jsonLine(played.output), "replay_digest_ok"), "true") << played.output;
  EXPECT_EQ(field(jsonLine(played.output), "rules"), "\"0.0.1-00000000deadbeef\"") << played.output;
  EXPECT_NE(played.output.find("ended on the recording's own digest"), std::string::npos) << played.output;
  std::string otherAndWrong = other;
  otherAndWrong.replace(otherAndWrong.find("# end digest ") + 13, 16, "0123456789abcdef");
  const Result wrong = replay(otherAndWrong, "--replay-any-build");
  EXPECT_EQ(wrong.exitCode, 4) << wrong.output;
  EXPECT_EQ(field(jsonLine(wrong.output), "replay_digest_ok"), "false") << wrong.output;
}

// A damaged file must not play for ever: no recording reaches past a day of play.
TEST_F(ReplayCheck, AnEventTooLateForAnyRecordingIsRefusedNotPlayedWithoutEnd) {
  const std::size_t quit = lines.size() - 2;
  ASSERT_EQ(lines[quit].substr(lines[quit].find(' ')), " quit");
  const std::pair<const char*, std::string> cases[] = {
      {"the quit", edited(quit, "1000000000000000 quit")},
      {"an event before it", edited(quit - 1, "1000000000000000 down 0 10 10")},
      {"the last of a recording cut off before its quit",
       recording.substr(0, recording.rfind(lines[quit])) + "1000000000000000 up 0 10 10\n"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const Result r = replay(bytes);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(": frame 1000000000000000 is later than any recording reaches (5184000 frames"),
              std::string::npos)
        << r.output;
  }
}

TEST_F(ReplayCheck, AReplayWithCrLfLineEndsPlaysAsItsRecording) {
  std::string crlf;
  for (const std::string& line : lines) crlf += line + "\r\n";
  const Result plain = replay(recording);
  const Result r = replay(crlf);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(field(jsonLine(r.output), "replay_digest_ok"), "true") << r.output;
  EXPECT_EQ(withoutRealTime(jsonLine(r.output)), withoutRealTime(jsonLine(plain.output)));
}

// A program killed while writing leaves half a line: it is left out, not
// read as whatever it happens to say, and the replay says so.
TEST_F(ReplayCheck, AReplayCutMidLinePlaysUpToItsLastWholeLineAndSaysSo) {
  std::size_t stroke = 0;  // the stroke's last move: "<frame> move 0 <x> <y>"
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(" move 0 ") != std::string::npos) stroke = i;
  ASSERT_GT(stroke, 2u) << recording;
  auto upTo = [&](std::size_t line, std::size_t chars) {
    std::string bytes;
    for (std::size_t i = 0; i < line; ++i) bytes += lines[i] + "\n";
    return bytes + lines[line].substr(0, chars);
  };
  const std::string move = lines[stroke];
  const std::pair<std::size_t, std::string> cases[] = {
      {stroke + 1, upTo(stroke, move.find(' ', move.find(" move 0 ") + 8) + 1)},  // "<frame> move 0 <x> "
      {stroke + 1, upTo(stroke, move.find(" move 0 ") + 7)},                      // "<frame> move 0"
      {lines.size(), upTo(lines.size() - 1, 20)},                                 // in the end line
  };
  for (const auto& [number, bytes] : cases) {
    SCOPED_TRACE(bytes.substr(bytes.rfind('\n') + 1));
    const Result r = replay(bytes);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("the replay is cut off in line " + std::to_string(number) +
                            "; it plays up to line " + std::to_string(number - 1)),
              std::string::npos)
        << r.output;
    EXPECT_EQ(field(jsonLine(r.output), "replay_digest_ok"), "null") << r.output;
  }
}

// The bot gives up on a run that makes no progress; its recording ends
// "stuck", and the replay (without the bot) reports the same when it ends
// where the recording did.
TEST_F(ReplayCheck, AReplayOfAStuckRunReportsStuck) {
  const std::string stuck = replaced(lines.size() - 1, " outcome running ", " outcome stuck ");
  const Result r = replay(stuck);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(field(jsonLine(r.output), "outcome"), "\"stuck\"") << r.output;
  std::string elsewhere = stuck;
  elsewhere.replace(elsewhere.find("# end digest ") + 13, 16, "0123456789abcdef");
  const Result other = replay(elsewhere);
  EXPECT_EQ(other.exitCode, 4) << other.output;
  EXPECT_EQ(field(jsonLine(other.output), "outcome"), "\"running\"") << "not the recorded run";
}

// A session that never starts a run ends "quit", in its end line, its
// summary and its replay's summary alike.
TEST(MorvalenRunTest, ASessionWithoutARunEndsQuit) {
  const auto dir = scratch("menu-only");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const Result r = run("--headless --frames 100 --json --data-dir " + (dir / "data").string() + " --record " +
                       (dir / "menu.replay").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(field(jsonLine(r.output), "outcome"), "\"quit\"") << r.output;
  const std::vector<std::string> lines = linesOf(readFile(dir / "menu.replay"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "# end digest 0000000000000000 outcome quit floor 0 kills 0");
  const Result replayed = run("--headless --json --replay " + (dir / "menu.replay").string());
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_EQ(field(jsonLine(replayed.output), "outcome"), "\"quit\"") << replayed.output;
  EXPECT_EQ(field(jsonLine(replayed.output), "replay_digest_ok"), "true") << replayed.output;
  std::filesystem::remove_all(dir);
}

// Quitting mid-run (a signal, the window's close button, a replay's quit)
// saves the run after its last frame; the summary printed after it has
// that frame's kills and gold too. A replay of the bot's run cut short at
// the frame where the first kill is saved shows it.
TEST(MorvalenRunTest, TheSummaryAfterQuittingMidRunHasWhatWasSaved) {
  const auto dir = scratch("quit-summary");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const Result bot =
      run("--headless --autoplay --seed 3 --frames 2400 --json --record " + (dir / "bot.replay").string());
  ASSERT_EQ(bot.exitCode, 0) << bot.output;
  ASSERT_GE(std::stoi(field(jsonLine(bot.output), "kills")), 1) << "the bot kills in its first 2400 frames";
  const std::vector<std::string> lines = linesOf(readFile(dir / "bot.replay"));
  struct Quit {
    std::string json;
    int savedGold = -1, savedKills = -1;
  };
  auto quitAt = [&](std::uint64_t frame) {
    std::string bytes = lines[0] + "\n" + lines[1] + "\n";
    for (std::size_t i = 2; i < lines.size(); ++i) {
      std::istringstream words(lines[i]);
      std::uint64_t at = 0;
      std::string verb;
      if (words >> at >> verb && at < frame && verb != "quit") bytes += lines[i] + "\n";
    }
    writeFile(dir / "quit.replay", bytes + std::to_string(frame) + " quit\n");
    const Result r = run("--headless --json --replay " + (dir / "quit.replay").string());
    Quit q;
    q.json = jsonLine(r.output);
    std::smatch saved;
    if (std::regex_search(r.output, saved,
                          std::regex("quitting mid-run: saved ([0-9]+) gold, ([0-9]+) kills"))) {
      q.savedGold = std::stoi(saved[1]);
      q.savedKills = std::stoi(saved[2]);
    }
    return q;
  };
  // The first frame to quit at that saves a kill.
  std::uint64_t none = 0, some = 2400;
  while (some - none > 1) {
    const std::uint64_t mid = (none + some) / 2;
    (quitAt(mid).savedKills >= 1 ? some : none) = mid;
  }
  for (const std::uint64_t frame : {none, some}) {
    SCOPED_TRACE("quit at frame " + std::to_string(frame));
    const Quit q = quitAt(frame);
    ASSERT_GE(q.savedKills, 0) << q.json;
    EXPECT_EQ(field(q.json, "kills"), std::to_string(q.savedKills)) << q.json;
    EXPECT_EQ(field(q.json, "gold"), std::to_string(q.savedGold)) << q.json;
  }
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

// After the outcome the bot plays the run to its end: the game over's
// results, then "MAIN MENU"; the program ends on the menu, the run listed.
TEST(MorvalenRunTest, TheBotTapsMainMenuOnTheResultsAndEndsOnTheMenu) {
  const auto dir = scratch("bot-results");
  std::filesystem::remove_all(dir);
  const Result r = run("--headless --scene gameover --autoplay --json --trace --data-dir " + dir.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string json = jsonLine(r.output);
  EXPECT_EQ(field(json, "outcome"), "\"died\"") << json;
  EXPECT_EQ(field(json, "scene"), "\"menu\"") << json;
  EXPECT_EQ(count(r.output, "the results: \"MAIN MENU\""), 1u) << r.output;
  EXPECT_EQ(count(r.output, "leaving the run: 25 kills"), 1u) << r.output;
  EXPECT_NE(readFile(dir / "leaderboard.txt").find("\t25\t0\t20261224\tlost\t"), std::string::npos)
      << readFile(dir / "leaderboard.txt");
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
