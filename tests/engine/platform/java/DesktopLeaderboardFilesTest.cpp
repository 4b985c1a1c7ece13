// The board's file as it may be found: fields far past any length the game
// writes, and the temp file of a first write that was killed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/platform/java/DesktopLeaderboard.h"

namespace {

namespace fs = std::filesystem;

class LeaderboardFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("morvalen-board-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::setLogSink([this](engine::LogLevel, std::string_view, std::string_view line) {
      log.emplace_back(line);
    });
  }
  void TearDown() override {
    engine::setLogSink({});
    fs::remove_all(dir);
  }
  fs::path dir;
  std::vector<std::string> log;
};

// Each over-long field makes its line unreadable, like a broken one: it is
// skipped (the file kept aside before the next write), the rest is read.
TEST_F(LeaderboardFiles, AnOverLongFieldSkipsItsLineLikeABrokenOne) {
  const std::string huge(3000000, '7');  // a file stays under its 4 MiB cap
  const std::string longText(3000000, 'x');
  struct Case {
    const char* name;
    std::string line;
  };
  const Case cases[] = {
      {"score line, long id", longText + "\t5"},
      {"score line, long number", "other\t" + huge},
      {"run line, long id", "run\t" + longText + "\t2026-12-01 10:00\t3\t1\t"},
      {"run line, long date", "run\tkills\t" + longText + "\t3\t1\t"},
      {"run line, long kills", "run\tkills\t2026-12-01 10:00\t" + huge + "\t1\t"},
      {"run line, long floor", "run\tkills\t2026-12-01 10:00\t3\t" + huge + "\t"},
      {"run line, long seed", "run\tkills\t2026-12-01 10:00\t3\t1\t" + huge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    const fs::path file = dir / "board.txt";
    fs::remove(file);
    ASSERT_TRUE(engine::atomicWriteFile(file,
                                        "kills\t17\n" + c.line + "\nrun\tkills\t2026-12-02 10:00\t17\t4\t9\n",
                                        nullptr));
    engine::DesktopLeaderboard board(file);
    EXPECT_EQ(board.scores().size(), 1u);
    EXPECT_EQ(board.best("kills"), 17);
    ASSERT_EQ(board.runs("kills").size(), 1u);
    EXPECT_EQ(board.runs("kills")[0].seed, "9");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("1 unreadable line(s)"), std::string::npos) << log[0];
  }
  // What the game writes stays within the caps: ids and dates it cannot
  // read back are refused when written.
  engine::DesktopLeaderboard board(dir / "new.txt");
  EXPECT_FALSE(board.submit(longText, 3));
  EXPECT_FALSE(board.recordRun("kills", {longText, 3, 1, "", false, std::nullopt, std::nullopt}));
  EXPECT_FALSE(board.recordRun("kills", {"2026-12-24 04:00", 3, 1, huge, false, std::nullopt, std::nullopt}));
  EXPECT_TRUE(board.recordRun("kills", {"2026-12-24 04:00", 3, 1, "4294967295", false, std::nullopt, std::nullopt}));
  EXPECT_EQ(engine::DesktopLeaderboard(dir / "new.txt").runs("kills").size(), 1u);
}

// The first write of a board was killed before its rename: its temp file is
// removed at the next start although no board exists yet.
TEST_F(LeaderboardFiles, AKilledFirstWritesTempFileIsRemovedBeforeAnyBoardExists) {
  const fs::path file = dir / "board.txt";
  const fs::path temp = dir / "board.txt.tmp-a1B2c3";
  std::ofstream(temp) << "kills\t3\n";
  fs::last_write_time(temp, fs::file_time_type::clock::now() - std::chrono::minutes(1));
  engine::DesktopLeaderboard board(file);
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(board.scores().empty());
}

}  // namespace
