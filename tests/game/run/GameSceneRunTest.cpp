// A run played by the program itself, entered through the main menu: START
// builds the run from the stored mission, the back key opens "Leave game?",
// and "Ok" saves, sends the kill record once and returns to the menu.
#include <gtest/gtest.h>

#include "tests/app/ProgramRun.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

class GameSceneRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = std::filesystem::temp_directory_path() / ("morvalen-scene-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  std::string run(const std::string& script, int frames, const std::string& options = "") {
    const std::string command =
        "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null " MORVALEN_BUILD_DIR
        "/app/morvalen --headless --verbose " +
        options + " --data-dir " + dataDir.string() + " --frames " + std::to_string(frames) +
        " --input " MORVALEN_FIXTURES "/gui/scene/" + script + " 2>&1";
    return test_support::runCommand(command).output;
  }
  std::string leaderboard() const {
    std::ifstream in(dataDir / "leaderboard.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  std::filesystem::path dataDir;
};

TEST_F(GameSceneRun, StartBuildsTheRunOfTheMissionsFloors) {
  const std::string output = run("run-back.input", 270);
  std::smatch menu, game;
  ASSERT_TRUE(std::regex_search(output, menu, std::regex("START: a run of ([0-9]+) floors"))) << output;
  ASSERT_TRUE(std::regex_search(output, game, std::regex("\\[game\\] I run of ([0-9]+) floors, seed")))
      << output;
  EXPECT_EQ(menu[1], game[1]);
  EXPECT_EQ(output.find("Frame error"), std::string::npos) << output;
  // The back key only opens the dialog: the run is not left.
  EXPECT_EQ(output.find("leaving the run"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(dataDir / "leaderboard.txt"));
}

TEST_F(GameSceneRun, LeaveGameSavesSendsTheRecordOnceAndReturnsToTheMenu) {
  const std::string output = run("run-leave.input", 420);
  EXPECT_EQ(count(output, "leaving the run: 0 kills, back to the main menu"), 1) << output;
  EXPECT_EQ(output.find("Frame error"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(dataDir / "store.dat"));
  // The kill record went to the leaderboard once, as 0.
  EXPECT_EQ(count(output, "sendScoreToGmsLeaderboard"), 1) << output;
  // ... and the run itself to the board of best runs: date, kills, floor,
  // seed, lost, its seconds and the gold it earned.
  EXPECT_TRUE(
      std::regex_match(leaderboard(), std::regex("morvalen_kills\t0\nrun\tmorvalen_kills\t[0-9]{4}-[0-9]{2}-["
                                                 "0-9]{2} [0-9]{2}:[0-9]{2}\t0\t0\t[0-9]+\tlost\t[0-9]+\t0\n")))
      << leaderboard();
  // The menu is back and starts the next run from the saved entries.
  const std::string again = run("run-leave.input", 420);
  EXPECT_EQ(count(again, "[game] I run of"), 1) << again;
  EXPECT_EQ(count(again, "sendScoreToGmsLeaderboard"), 1) << again;
}

TEST_F(GameSceneRun, TheMenuMusicOfTheResultsPlaysOnIntoTheMenu) {
  const std::string output = run("gameover-main-menu.input", 480, "--scene gameover");
  const auto faded = output.find("she has faded out: the results");
  const auto music = output.find("music bgm/menu.ogg");
  const auto left = output.find("leaving the run: 25 kills, back to the main menu");
  ASSERT_NE(faded, std::string::npos) << output;
  ASSERT_NE(left, std::string::npos) << output;
  // The results start the menu music ...
  EXPECT_GT(music, faded) << output;
  EXPECT_LT(music, left) << output;
  // ... and "MAIN MENU" neither stops it nor starts it again.
  EXPECT_EQ(count(output, "music bgm/menu.ogg"), 1) << output;
  EXPECT_EQ(output.find("music stopped", faded), std::string::npos) << output;
  EXPECT_EQ(output.find("Frame error"), std::string::npos) << output;
}

TEST_F(GameSceneRun, OkInLeaveBuildingShowsTheWonRunsResultsWhoseMainMenuLeavesTheRunAsAWin) {
  const std::string output = run("win-main-menu.input", 420, "--scene win");
  const auto results = output.find("she left the building: 25 kills");
  const auto left = output.find("leaving the run: 25 kills, back to the main menu");
  ASSERT_NE(results, std::string::npos) << output;
  ASSERT_NE(left, std::string::npos) << output;
  EXPECT_LT(results, left);
  EXPECT_EQ(count(output, "leaving the run"), 1) << output;
  EXPECT_EQ(output.find("Frame error"), std::string::npos) << output;
  // The board lists it as a win, with its 5th floor, 754 s and 137 gold.
  EXPECT_TRUE(std::regex_search(leaderboard(), std::regex("\nrun\tmorvalen_kills\t[0-9-]+ [0-9:]+\t25\t5\t20261224"
                                                          "\twon\t75[4-9]\t137\n")))
      << leaderboard();
}

// The seed the mission window shows names the run: opening the window a
// little earlier or later does not give the same seed another building.
TEST_F(GameSceneRun, AFixedSeedGivesTheSameBuildingWheneverPlayIsTapped) {
  std::vector<std::string> runs;
  for (const char* script : {"seed-play-at-60.input", "seed-play-at-130.input"}) {
    const std::string output = run(script, 330, "--seed 3");
    std::smatch run;
    ASSERT_TRUE(std::regex_search(output, run,
                                  std::regex("\\[game\\] I run of [0-9]+ floors, seed 3, start cell "
                                             "\\([0-9]+, [0-9]+\\)")))
        << output;
    runs.push_back(run[0]);
    std::filesystem::remove_all(dataDir);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
