#pragma once
// A command line run through the shell, for the tests that start a real
// program: what it printed on its standard output (the command sends its
// errors there with 2>&1 where the test wants them) and its exit code.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace test_support {

struct ProgramRun {
  int exitCode = -1;   // -1: it could not be started, or did not exit
  std::string output;
};

inline ProgramRun runCommand(const std::string& command) {
  ProgramRun result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace test_support
