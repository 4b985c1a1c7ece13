// Runs the morvalen program itself, as the README and CI do.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

}  // namespace
