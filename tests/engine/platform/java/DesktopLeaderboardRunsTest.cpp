// The desktop leaderboard's best runs: recorded through the activity, kept
// in order and in number, written beside the scores, read back with files
// of the older score-only format, and handed to the board presenter.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/platform/java/DesktopActivity.h"
#include "engine/platform/java/DesktopJavaBridge.h"
#include "engine/platform/java/DesktopLeaderboard.h"

namespace {

namespace fs = std::filesystem;
using BoardRun = engine::DesktopLeaderboard::Run;

const std::string kClass = "com/example/Activity";
// The parameters are id, kills, floor and seed. There is none for the date, which the activity
// adds itself.
const char* kSendRun = "(Ljava/lang/String;IILjava/lang/String;)V";

// Gives each test an empty folder named after it and drops all log output until the test ends.
class LeaderboardRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("morvalen-runs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
  }
  void TearDown() override {
    engine::setLogSink({});
    fs::remove_all(dir);
  }
  fs::path dir;
};

std::vector<int> killsOf(const std::vector<BoardRun>& runs) {
  std::vector<int> kills;
  for (const BoardRun& run : runs) kills.push_back(run.kills);
  return kills;
}

TEST_F(LeaderboardRuns, TheActivityRecordsRunsWithTheirDateAndTheBoardKeepsTheBestTen) {
  engine::DesktopJavaBridge bridge;
  std::vector<std::string> boxes;
  auto activity = engine::DesktopActivity::define(bridge, kClass, dir / "board.txt",
                                                  [&](const std::string& title, const std::string&) {
                                                    boxes.push_back(title);
                                                    return true;
                                                  });
  // Twelve runs against a limit of ten, so the 0 and the 1 drop out. Floor and seed are derived
  // from the kills, so a run can be recognised after sorting: 12 kills has floor 12 % 9 = 3 and
  // seed "seed12".
  for (int kills : {5, 30, 0, 12, 30, 7, 1, 2, 3, 4, 6, 8})
    ASSERT_TRUE(
        bridge.callStaticVoid(kClass, "sendRunToGmsLeaderboard", kSendRun,
                              {std::string("kills"), kills, kills % 9, "seed" + std::to_string(kills)}));
  const std::vector<BoardRun>& runs = activity->leaderboard().runs("kills");
  // Most kills first; of two equal runs the older stays ahead; the worst drop out.
  EXPECT_EQ(killsOf(runs), (std::vector<int>{30, 30, 12, 8, 7, 6, 5, 4, 3, 2}));
  EXPECT_EQ(runs[2].floor, 3);
  EXPECT_EQ(runs[2].seed, "seed12");
  // The date comes from the clock, so only its shape can be checked: year, month and day, then
  // hours and minutes.
  EXPECT_TRUE(std::regex_match(runs[0].date, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}")))
      << runs[0].date;
  EXPECT_TRUE(activity->leaderboard().runs("other").empty());

  // Read back across launches, beside the scores.
  activity->leaderboard().submit("kills", 30);
  engine::DesktopLeaderboard reloaded(dir / "board.txt");
  EXPECT_EQ(killsOf(reloaded.runs("kills")), killsOf(runs));
  EXPECT_EQ(reloaded.runs("kills")[2].seed, "seed12");
  EXPECT_EQ(reloaded.best("kills"), 30);
}

TEST_F(LeaderboardRuns, ReadsOldScoreOnlyFilesAndRunsWithoutSeedsAndSkipsBrokenRunLines) {
  const fs::path file = dir / "board.txt";
  // A run line holds the word run, id, date, kills, floor and seed, split by tabs. The first has
  // an empty seed but keeps its last tab, so it is valid. The second has a word for its kills and
  // the third lacks the seed field, so both are skipped.
  ASSERT_TRUE(engine::atomicWriteFile(file,
                                      "kills\t17\n"
                                      "run\tkills\t2026-12-01 10:00\t17\t4\t\n"
                                      "run\tkills\t2026-12-02 10:00\tmany\t4\t9\n"
                                      "run\tkills\t2026-12-03 10:00\t3\t1\n"
                                      "run\t5\n",
                                      nullptr));
  engine::DesktopLeaderboard board(file);
  EXPECT_EQ(board.best("kills"), 17);
  // An old board named "run" is a score line, not a run.
  EXPECT_EQ(board.best("run"), 5);
  ASSERT_EQ(board.runs("kills").size(), 1u);
  EXPECT_EQ(board.runs("kills")[0].floor, 4);
  EXPECT_EQ(board.runs("kills")[0].seed, "");

  // A file from before runs existed loads its scores and simply has no runs.
  ASSERT_TRUE(engine::atomicWriteFile(dir / "old.txt", "kills\t9\n", nullptr));
  engine::DesktopLeaderboard scoresOnly(dir / "old.txt");
  EXPECT_EQ(scoresOnly.best("kills"), 9);
  EXPECT_TRUE(scoresOnly.runs("kills").empty());
}

TEST_F(LeaderboardRuns, RefusesRunFieldsThatWouldBreakTheFile) {
  engine::DesktopLeaderboard board(dir / "board.txt");
  // Tabs and newlines are the separators of the file, so they are refused in each text field: here
  // a tab in the seed, then a newline in the date, then a tab in the id.
  EXPECT_FALSE(board.recordRun("kills", {"2026-12-24 04:00", 3, 1, "a\tb"}));
  EXPECT_FALSE(board.recordRun("kills", {"2026\n12", 3, 1, ""}));
  EXPECT_FALSE(board.recordRun("bad\tid", {"2026-12-24 04:00", 3, 1, ""}));
  // A refused run must not stay in memory either, or the next save would write it.
  EXPECT_TRUE(board.runs("kills").empty());
  EXPECT_TRUE(board.recordRun("kills", {"2026-12-24 04:00", 3, 1, ""}));
  EXPECT_EQ(engine::DesktopLeaderboard(dir / "board.txt").runs("kills").size(), 1u);
}

TEST_F(LeaderboardRuns, ShowingTheBoardGoesToThePresenterAndFallsBackToTheWindowWithoutOne) {
  engine::DesktopJavaBridge bridge;
  std::vector<std::string> boxes;
  auto activity = engine::DesktopActivity::define(bridge, kClass, dir / "board.txt",
                                                  [&](const std::string& title, const std::string&) {
                                                    boxes.push_back(title);
                                                    return true;
                                                  });
  std::vector<std::string> shown;
  bool canShow = true;
  // canShow is captured by reference, so changing it later changes what this presenter answers
  // without setting it again.
  activity->setShowBoard([&](const engine::DesktopLeaderboard& board, const std::string& id) {
    shown.push_back(id + ":" + std::to_string(board.runs(id).size()));
    return canShow;
  });
  bridge.callStaticVoid(kClass, "sendRunToGmsLeaderboard", kSendRun,
                        {std::string("kills"), 4, 2, std::string()});
  bridge.callStaticVoid(kClass, "showGmsLeaderboard", "(Ljava/lang/String;)V", {std::string("kills")});
  EXPECT_EQ(shown, std::vector<std::string>{"kills:1"});
  // The presenter answered true, so the message window must stay closed.
  EXPECT_TRUE(boxes.empty());
  canShow = false;  // no scene to show it in
  bridge.callStaticVoid(kClass, "showGmsLeaderboard", "(Ljava/lang/String;)V", {std::string("kills")});
  // The false answer sends the same request on to the message window, which opens once.
  EXPECT_EQ(boxes, std::vector<std::string>{"Leaderboard"});
}

}  // namespace
