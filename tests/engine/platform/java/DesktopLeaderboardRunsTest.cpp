// The desktop leaderboard's best runs: recorded through the activity, kept
// in order (kills, then floor, then date) and in number, written beside the
// scores with whether they were won, their time and gold, read back with
// files of the older formats, and handed to the board presenter.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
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
// The JNI signature fixes the argument order used in the calls below: board id, kills, floor,
// seed, then won as 0 or 1, seconds and gold.
const char* kSendRun = "(Ljava/lang/String;IILjava/lang/String;III)V";

// Fills only what the ordering and refusal tests need; won, seconds and gold keep the defaults of
// Run.
BoardRun lostRun(std::string date, int kills, int floor, std::string seed) {
  BoardRun run;
  run.date = std::move(date);
  run.kills = kills;
  run.floor = floor;
  run.seed = std::move(seed);
  return run;
}

// Each test gets a directory named after itself, so boards never mix between tests. SetUp empties
// it first, since a run that was killed would have skipped TearDown.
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

// Keeps the order of the runs, so one comparison of the result checks both the sorting and the
// number kept.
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
  // Twelve runs for ten places, so the ones with 0 and 1 kills must go. The other arguments derive
  // from the kills to be traceable: 12 kills give floor 12 % 9 = 3, 72 seconds, 24 gold and the
  // only win.
  for (int kills : {5, 30, 0, 12, 30, 7, 1, 2, 3, 4, 6, 8})
    ASSERT_TRUE(
        bridge.callStaticVoid(kClass, "sendRunToGmsLeaderboard", kSendRun,
                              {std::string("kills"), kills, kills % 9, "seed" + std::to_string(kills),
                               kills == 12 ? 1 : 0, 60 + kills, kills * 2}));
  const std::vector<BoardRun>& runs = activity->leaderboard().runs("kills");
  // Most kills first; of two equal runs the older stays ahead; the worst drop out.
  EXPECT_EQ(killsOf(runs), (std::vector<int>{30, 30, 12, 8, 7, 6, 5, 4, 3, 2}));
  EXPECT_EQ(runs[2].floor, 3);
  EXPECT_EQ(runs[2].seed, "seed12");
  EXPECT_TRUE(runs[2].won);
  EXPECT_EQ(runs[2].seconds, 72);
  EXPECT_EQ(runs[2].gold, 24);
  EXPECT_FALSE(runs[3].won);
  // The call carries no date, so the activity stamps the run itself. The test cannot know the
  // clock and checks only the shape.
  EXPECT_TRUE(std::regex_match(runs[0].date, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}")))
      << runs[0].date;
  EXPECT_TRUE(activity->leaderboard().runs("other").empty());

  // Read back across launches, beside the scores.
  activity->leaderboard().submit("kills", 30);
  // A second board on the same file while the activity is still alive: it can only see what was
  // already written, so nothing may wait for a shutdown to be saved.
  engine::DesktopLeaderboard reloaded(dir / "board.txt");
  EXPECT_EQ(killsOf(reloaded.runs("kills")), killsOf(runs));
  EXPECT_EQ(reloaded.runs("kills")[2].seed, "seed12");
  EXPECT_TRUE(reloaded.runs("kills")[2].won);
  EXPECT_EQ(reloaded.runs("kills")[2].seconds, 72);
  EXPECT_EQ(reloaded.runs("kills")[2].gold, 24);
  EXPECT_FALSE(reloaded.runs("kills")[3].won);
  EXPECT_EQ(reloaded.runs("kills")[3].seconds, 68);
  EXPECT_EQ(reloaded.best("kills"), 30);
}

TEST_F(LeaderboardRuns, AWonRunIsWrittenAsOneLineWithItsTimeAndGoldAndAnUnknownOneStaysUnknown) {
  const fs::path file = dir / "board.txt";
  engine::DesktopJavaBridge bridge;
  auto activity = engine::DesktopActivity::define(bridge, kClass, file,
                                                  [](const std::string&, const std::string&) { return true; });
  ASSERT_TRUE(bridge.callStaticVoid(kClass, "sendRunToGmsLeaderboard", kSendRun,
                                    {std::string("kills"), 422, 7, std::string("42"), 1, 730, 496}));
  // An empty seed and -1 for seconds and gold stand for values the caller does not know.
  ASSERT_TRUE(bridge.callStaticVoid(kClass, "sendRunToGmsLeaderboard", kSendRun,
                                    {std::string("kills"), 3, 1, std::string(), 0, -1, -1}));
  const std::optional<std::string> text = engine::readFile(file, 1 << 20);
  ASSERT_TRUE(text);
  const std::string date = activity->leaderboard().runs("kills")[0].date;
  // A full line has nine tab-separated fields: the word run, id, date, kills, floor, seed, won or
  // lost, seconds, gold. Unknown values leave their field empty but keep its tab, so later fields
  // do not shift. The exact match also shows that recording a run adds no score line.
  EXPECT_EQ(*text, "run\tkills\t" + date + "\t422\t7\t42\twon\t730\t496\n" + "run\tkills\t" + date +
                       "\t3\t1\t\tlost\t\t\n");
  engine::DesktopLeaderboard reloaded(file);
  ASSERT_EQ(reloaded.runs("kills").size(), 2u);
  const BoardRun& unknown = reloaded.runs("kills")[1];
  EXPECT_FALSE(unknown.won);
  // Seconds and gold are optionals, so this asks whether a value is present; a stored 0 would fail
  // here.
  EXPECT_FALSE(unknown.seconds);
  EXPECT_FALSE(unknown.gold);
}

TEST_F(LeaderboardRuns, TiesAreOrderedByTheFloorReachedThenByTheEarlierDate) {
  struct Case {
    const char* name;
    std::vector<BoardRun> recorded;  // in the order they were recorded
    std::vector<std::string> expected;  // "<kills>/<floor>/<date>[ #<seed>]" best first
  };
  // Each case isolates one rule by making the earlier ones tie, and records the runs so that
  // insertion order alone would mostly give the wrong answer. In the mixed board 5 kills lead
  // despite floor 0; the four runs with 2 kills then split into floor 3 before floor 1, and each
  // pair goes by date.
  const Case cases[] = {
      {"more kills beat a higher floor",
       {lostRun("2026-12-01 10:00", 3, 5, ""), lostRun("2026-12-02 10:00", 4, 0, "")},
       {"4/0/2026-12-02 10:00", "3/5/2026-12-01 10:00"}},
      {"same kills: the higher floor first, though it is newer",
       {lostRun("2026-12-01 10:00", 0, 0, ""), lostRun("2026-12-02 10:00", 0, 1, "")},
       {"0/1/2026-12-02 10:00", "0/0/2026-12-01 10:00"}},
      {"same kills and floor: the earlier date first, though recorded later",
       {lostRun("2026-12-05 10:00", 7, 2, ""), lostRun("2026-12-04 23:59", 7, 2, "")},
       {"7/2/2026-12-04 23:59", "7/2/2026-12-05 10:00"}},
      {"all equal: the one recorded first stays ahead",
       {lostRun("2026-12-05 10:00", 7, 2, "1"), lostRun("2026-12-05 10:00", 7, 2, "2")},
       {"7/2/2026-12-05 10:00 #1", "7/2/2026-12-05 10:00 #2"}},
      {"a mixed board",
       {lostRun("2026-12-03 10:00", 2, 1, ""), lostRun("2026-12-01 10:00", 2, 3, ""),
        lostRun("2026-12-02 10:00", 5, 0, ""), lostRun("2026-11-30 10:00", 2, 1, ""),
        lostRun("2026-12-04 10:00", 2, 3, "")},
       {"5/0/2026-12-02 10:00", "2/3/2026-12-01 10:00", "2/3/2026-12-04 10:00", "2/1/2026-11-30 10:00",
        "2/1/2026-12-03 10:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one directory and a board reads its file when constructed, so the previous
    // case's runs would otherwise join this one.
    fs::remove(dir / "board.txt");
    engine::DesktopLeaderboard board(dir / "board.txt");
    for (const BoardRun& run : c.recorded) ASSERT_TRUE(board.recordRun("kills", run));
    // The seed is appended only when there is one; it is what tells apart two runs equal in kills,
    // floor and date.
    auto described = [](const std::vector<BoardRun>& runs) {
      std::vector<std::string> out;
      for (const BoardRun& run : runs)
        out.push_back(std::to_string(run.kills) + "/" + std::to_string(run.floor) + "/" + run.date +
                      (run.seed.empty() ? "" : " #" + run.seed));
      return out;
    };
    EXPECT_EQ(described(board.runs("kills")), c.expected);
    // A file in any order reads back in the board's order.
    EXPECT_EQ(described(engine::DesktopLeaderboard(dir / "board.txt").runs("kills")), c.expected);
  }
}

TEST_F(LeaderboardRuns, ReadsOldScoreOnlyFilesAndRunsWithoutSeedsAndSkipsBrokenRunLines) {
  const fs::path file = dir / "board.txt";
  // Three run lines survive: those of 1, 4 and 5 December. The others fail on kills that are no
  // number, five fields without a seed, yes in place of won or lost, eight fields without gold,
  // and a time that is no number. So a line needs six fields or at least nine.
  ASSERT_TRUE(engine::atomicWriteFile(file,
                                      "kills\t17\n"
                                      "run\tkills\t2026-12-01 10:00\t17\t4\t\n"
                                      "run\tkills\t2026-12-02 10:00\tmany\t4\t9\n"
                                      "run\tkills\t2026-12-03 10:00\t3\t1\n"
                                      "run\tkills\t2026-12-04 10:00\t8\t2\t77\n"
                                      "run\tkills\t2026-12-05 10:00\t9\t6\t78\twon\t100\t50\tlater\tfields\n"
                                      "run\tkills\t2026-12-06 10:00\t9\t6\t79\tyes\t100\t50\n"
                                      "run\tkills\t2026-12-07 10:00\t9\t6\t80\twon\t100\n"
                                      "run\tkills\t2026-12-08 10:00\t9\t6\t81\tlost\tlong\t50\n"
                                      "run\t5\n",
                                      nullptr));
  engine::DesktopLeaderboard board(file);
  EXPECT_EQ(board.best("kills"), 17);
  // An old board named "run" is a score line, not a run.
  EXPECT_EQ(board.best("run"), 5);
  const std::vector<BoardRun>& runs = board.runs("kills");
  ASSERT_EQ(runs.size(), 3u);
  // The file has 8 before 9, so reading sorts the runs and does not rely on the order of the
  // lines.
  EXPECT_EQ(killsOf(runs), (std::vector<int>{17, 9, 8}));
  EXPECT_EQ(runs[0].floor, 4);
  EXPECT_EQ(runs[0].seed, "");
  // Lines of six fields are lost runs of unknown time and gold.
  for (const BoardRun* old : {&runs[0], &runs[2]}) {
    EXPECT_FALSE(old->won);
    EXPECT_FALSE(old->seconds);
    EXPECT_FALSE(old->gold);
  }
  EXPECT_EQ(runs[2].seed, "77");
  // Fields a later version adds after the gold are ignored.
  EXPECT_TRUE(runs[1].won);
  EXPECT_EQ(runs[1].seconds, 100);
  EXPECT_EQ(runs[1].gold, 50);

  // A file of scores alone is a valid board whose list of runs is empty.
  ASSERT_TRUE(engine::atomicWriteFile(dir / "old.txt", "kills\t9\n", nullptr));
  engine::DesktopLeaderboard scoresOnly(dir / "old.txt");
  EXPECT_EQ(scoresOnly.best("kills"), 9);
  EXPECT_TRUE(scoresOnly.runs("kills").empty());
}

TEST_F(LeaderboardRuns, RefusesRunFieldsThatWouldBreakTheFile) {
  engine::DesktopLeaderboard board(dir / "board.txt");
  // Tabs separate fields and newlines separate lines. Written as it is, this seed would read back
  // as seed a followed by b where won or lost belongs.
  EXPECT_FALSE(board.recordRun("kills", lostRun("2026-12-24 04:00", 3, 1, "a\tb")));
  EXPECT_FALSE(board.recordRun("kills", lostRun("2026\n12", 3, 1, "")));
  EXPECT_FALSE(board.recordRun("bad\tid", lostRun("2026-12-24 04:00", 3, 1, "")));
  EXPECT_TRUE(board.runs("kills").empty());
  EXPECT_TRUE(board.recordRun("kills", lostRun("2026-12-24 04:00", 3, 1, "")));
  // Read from the file again: the refused runs must have left nothing on disk either, and an empty
  // seed is no reason to refuse.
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
  // The presenter's return value says whether it could show the board. It captures canShow by
  // reference, so changing that variable later changes its answer without setting a new presenter.
  activity->setShowBoard([&](const engine::DesktopLeaderboard& board, const std::string& id) {
    shown.push_back(id + ":" + std::to_string(board.runs(id).size()));
    return canShow;
  });
  bridge.callStaticVoid(kClass, "sendRunToGmsLeaderboard", kSendRun,
                        {std::string("kills"), 4, 2, std::string(), 0, 30, 8});
  bridge.callStaticVoid(kClass, "showGmsLeaderboard", "(Ljava/lang/String;)V", {std::string("kills")});
  // The count of 1 shows that the presenter is handed the board that already holds the run just
  // recorded.
  EXPECT_EQ(shown, std::vector<std::string>{"kills:1"});
  EXPECT_TRUE(boxes.empty());
  canShow = false;  // no scene to show it in
  bridge.callStaticVoid(kClass, "showGmsLeaderboard", "(Ljava/lang/String;)V", {std::string("kills")});
  // With the presenter answering false, the same call ends in exactly one message box; the first
  // call, which was shown, opened none.
  EXPECT_EQ(boxes, std::vector<std::string>{"Leaderboard"});
}

}  // namespace
