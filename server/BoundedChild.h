#pragma once
// Runs a program as a child with limits: no shell (the argument vector goes
// to execve as it is), a wall-clock limit, an address-space limit, a cap on
// how much standard output is kept, standard input from /dev/null and the
// child killed when the caller dies.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "server/Verdict.h"

namespace board {

struct ChildLimits {
  std::chrono::milliseconds wallTime{60000};
  std::size_t addressSpaceBytes = std::size_t(2) << 30;  // 0: no limit
  std::size_t outputBytes = 256 * 1024;
};

// argv[0] is the program's path. env: "NAME=value" entries, the child's whole
// environment. The child runs in its own process group, all of which is
// killed when a limit is passed.
ReplayRun runBounded(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const ChildLimits& limits);

}  // namespace board
