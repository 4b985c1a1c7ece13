#pragma once
// The desktop's stand-in for an online leaderboard: the best score of each
// leaderboard, kept in one small text file ("<leaderboard id>\t<score>" a
// line) and replaced atomically on every change. The same file keeps the
// best runs of each board, one line each:
//   "run\t<leaderboard id>\t<date>\t<kills>\t<floor>\t<seed>\t<won>\t<seconds>\t<gold>"
// where the seed may be empty, <won> is "won" or "lost", <seconds> the run's
// length in whole seconds and <gold> the gold it earned (either empty when
// unknown). Lines of six fields (up to the seed) come from before the last
// three were kept and read as lost runs of unknown time and gold; fields
// after the ninth are left to later versions and ignored. Files from before
// the runs were kept have only the score lines and read as boards without
// runs.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class DesktopLeaderboard {
 public:
  // Loads the file; a missing file is an empty board. Lines that cannot be
  // read (a field past its cap among them: an id of 256 bytes, a date or a
  // seed of 32, a number of 12) are skipped with a log line; such a file, or one that cannot be read
  // at all, is renamed to "<file>.damaged" (".damaged.2", ...) before it is
  // next written, and is never written over when that fails.
  explicit DesktopLeaderboard(std::filesystem::path file);

  // Keeps `score` when it beats the stored best (or there is none) and writes
  // the file. False when the id is unusable (empty, or with a tab or line
  // break) or the file could not be written; the best stays in memory then.
  bool submit(const std::string& leaderboardId, int score);

  std::optional<int> best(const std::string& leaderboardId) const;
  const std::map<std::string, int>& scores() const { return scores_; }
  const std::filesystem::path& path() const { return file_; }

  // One run as the board lists it.
  struct Run {
    std::string date;  // local time, "YYYY-MM-DD HH:MM"
    int kills = 0;
    int floor = 0;     // the highest floor reached
    std::string seed;  // empty when the run had none
    bool won = false;  // she found the target and left the building
    std::optional<int> seconds;  // the run's length; unknown for older runs
    std::optional<int> gold;     // the gold it earned; unknown for older runs
  };
  // The best runs kept per board: most kills first, then the higher floor
  // reached, then the earlier date (of two equal runs the one listed first
  // stays ahead).
  static constexpr std::size_t kMaxRuns = 10;
  // True when `a` ranks above `b` by the order above.
  static bool ranksAbove(const Run& a, const Run& b);
  // Lists the run among the best of its board and writes the file. False when the id or a text field is
  // unusable (a tab or line break) or the file could not be written.
  bool recordRun(const std::string& leaderboardId, Run run);
  // Empty for a board without runs.
  const std::vector<Run>& runs(const std::string& leaderboardId) const;
  // "YYYY-MM-DD HH:MM" of the local time now.
  static std::string currentDate();

  // The text shown for the board: the best score, or one line per board
  // when there are several.
  std::string describe() const;

  static constexpr std::size_t kMaxFileBytes = std::size_t(4) << 20;
  static constexpr std::size_t kMaxDamagedCopies = 5;

 private:
  bool save();

  std::filesystem::path file_;
  std::map<std::string, int> scores_;
  std::map<std::string, std::vector<Run>> runs_;
  bool keepDamagedCopy_ = false;
};

}  // namespace engine
