// Two runs the bot once got stuck in, played by the real program: strokes
// drawn while the opening scene change takes no touches, and a detour whose
// clock started again each time it changed its mind between two lockers.
#include <gtest/gtest.h>

#include "tests/app/ProgramRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

std::string run(const std::string& args) {
  const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " MORVALEN_BUILD_DIR
                              "/app/morvalen --headless --autoplay " +
                              args + " 2>&1";
  return test_support::runCommand(command).output;
}

std::string jsonField(const std::string& output, const std::string& name) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() != '{') continue;
    const std::string key = "\"" + name + "\": ";
    const auto at = line.find(key);
    if (at == std::string::npos) return "<none>";
    const auto begin = at + key.size();
    return line.substr(begin, line.find_first_of(",}", begin) - begin);
  }
  return "<no summary>";
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Seed 900114 opens with a roadblock right above her start tile. Strokes
// made while the menu still gives way to the run were lost, so it was taken
// for furniture no stroke cuts and every way out counted shut.
TEST(BotSeedsRun, TheBotCutsItsWayOutOfTheLobbyOnSeed900114) {
  const std::string output = run("--seed 900114 --frames 2000 --json");
  EXPECT_EQ(jsonField(output, "outcome"), "\"running\"") << output;
  EXPECT_EQ(jsonField(output, "floor"), "1") << "up the stairs above the lobby: " << output;
}

// On seed 900028's fourth floor the bot goes back and forth between two
// lockers side by side from frame 22406 on; the detour is given up 45 s of
// game time after it began, not never.
TEST(BotSeedsRun, ADetourThatChangesItsMindKeepsItsClockOnSeed900028) {
  const std::string output = run("--seed 900028 --frames 25300 --trace --json");
  EXPECT_GE(count(output, "a detour to the locker with an item at tile (40, 16)"), 2u);
  EXPECT_GE(count(output, "a detour to the locker with an item at tile (41, 16)"), 2u);
  EXPECT_EQ(count(output, "giving up a detour to 2 place(s) after 45 s"), 1u)
      << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
  EXPECT_EQ(jsonField(output, "outcome"), "\"running\"");
}

}  // namespace
