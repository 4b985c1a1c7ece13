// The inspector's command line, parsed directly and run as a program.
#include "tools/building/InspectorOptions.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// An exitCode of -1 stands for no usable result: either the pipe could not be opened or the status
// was not a normal exit. Tests that expect 0 or 2 therefore fail in both cases.
struct InspectorRun {
  int exitCode;
  std::string output;
};

// Runs the inspector with the arguments; keeps stdout, or stderr alone.
InspectorRun runInspector(const std::string& args, bool stderrOnly = false) {
  // The arguments go into a shell command unquoted, so the shell splits them at spaces. The order
  // of the redirections matters: 2>&1 first points stderr at the pipe, then >/dev/null discards
  // stdout alone. Swapped, both streams would be lost.
  const std::string command = std::string(MORVALEN_BUILD_DIR) + "/tools/building/morvalen-building " + args +
                              (stderrOnly ? " 2>&1 >/dev/null" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // Called only after the read loop has met end of file, so the program is not cut off while still
  // writing. pclose waits for it and returns an encoded wait status, which the macros below
  // unpack.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(InspectorOptions, ParsesTheOptions) {
  std::string error;
  auto o = InspectorOptions::parse({"--floors", "7", "--json", "--seed", "-5", "--engine-seed", "4294967295"},
                                   &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->seed, -5);
  EXPECT_EQ(o->floors, 7);
  EXPECT_TRUE(o->json);
  ASSERT_TRUE(o->engineSeed);
  // 4294967295 is the largest unsigned 32-bit value and does not fit a 32-bit int, hence the LL
  // literal.
  EXPECT_EQ(*o->engineSeed, 4294967295LL);

  auto plain = InspectorOptions::parse({"--seed", "4294967295", "--floors", "1"}, &error);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->seed, -1);  // the same 32 bits
  EXPECT_FALSE(plain->json);
  EXPECT_FALSE(plain->engineSeed);
}

TEST(InspectorOptions, RejectsBadArguments) {
  // Several entries sit just past a limit: 4294967296 is one more than the largest seed accepted
  // above, and "12abc" starts with a valid number, so a parser that stops at the first non-digit
  // would let it through.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--seed", "1"},
      {"--floors", "3"},
      {"--seed"},
      {"--seed", "x", "--floors", "3"},
      {"--seed", "12abc", "--floors", "3"},
      {"--seed", "4294967296", "--floors", "3"},
      {"--seed", "1", "--floors", "0"},
      {"--seed", "1", "--floors", "10"},
      {"--seed", "1", "--floors", "3", "--engine-seed", "-1"},
      {"--seed", "1", "--seed", "2", "--floors", "3"},
      {"--seed", "1", "--floors", "3", "--color"},
      {"seed", "1"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(InspectorOptions::parse(args, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(Inspector, BadArgumentsGiveOneLineAndExitCode2) {
  for (const char* args : {"", "--seed 1", "--seed 1 --floors 12", "--seed one --floors 2", "--bogus"}) {
    const InspectorRun run = runInspector(args, true);
    EXPECT_EQ(run.exitCode, 2) << args;
    ASSERT_FALSE(run.output.empty()) << args;
    // The first newline must also be the last character, which means exactly one line. The
    // non-empty assertion has to come first: for empty output, size() - 1 wraps round to npos and
    // the comparison would pass.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << args << ": " << run.output;
    EXPECT_EQ(run.output.rfind("morvalen-building: ", 0), 0u) << run.output;
  }
}

TEST(Inspector, JsonDumpIsReproducibleWithAnEngineSeed) {
  const InspectorRun a = runInspector("--seed 99 --floors 6 --engine-seed 3 --json");
  const InspectorRun b = runInspector("--seed 99 --floors 6 --engine-seed 3 --json");
  ASSERT_EQ(a.exitCode, 0);
  EXPECT_EQ(a.output, b.output);
  const auto json = nlohmann::json::parse(a.output);
  EXPECT_EQ(json["seed"], 99);
  EXPECT_EQ(json["engineSeed"], 3);
  ASSERT_EQ(json["floors"].size(), 6u);
  for (const auto& floor : json["floors"]) {
    EXPECT_EQ(floor["cells"].size(), 13u);
    EXPECT_EQ(floor["cells"][0].size(), 20u);
    for (const auto& room : floor["rooms"]) {
      EXPECT_TRUE(room.contains("kind"));
      EXPECT_TRUE(room.contains("rect"));
      EXPECT_FALSE(room["cells"].empty());
    }
  }
  EXPECT_EQ(json["start"]["floor"], 0);
  // Floors count from 0, so the top one of six is 5.
  EXPECT_EQ(json["target"]["floor"], 5);
  EXPECT_EQ(json["route"].front()["floor"], 0);
  EXPECT_EQ(json["route"].back()["floor"], 5);
}

TEST(Inspector, TextMapShowsEveryFloor) {
  const InspectorRun run = runInspector("--seed 5 --floors 3 --engine-seed 1");
  ASSERT_EQ(run.exitCode, 0);
  for (const char* part :
       {"Floor 0 ", "Floor 1 ", "Floor 2 ", "Route ", "Start floor 0", "first room", "last room"}) {
    EXPECT_NE(run.output.find(part), std::string::npos) << part;
  }
  EXPECT_NE(run.output.find('S'), std::string::npos);
}

TEST(Inspector, HelpGoesToStdout) {
  // stderr is discarded here, so help printed there would leave the output empty and fail the
  // check below.
  const InspectorRun run = runInspector("--help");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.rfind("usage: morvalen-building", 0), 0u);
}

}  // namespace
