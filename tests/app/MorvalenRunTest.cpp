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
#include <string>

namespace {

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

}  // namespace
