#pragma once
// The desktop's stand-in for an online leaderboard: the best score of each
// leaderboard, kept in one small text file ("<leaderboard id>\t<score>" a
// line) and replaced atomically on every change.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

class DesktopLeaderboard {
 public:
  // Loads the file; a missing file is an empty board. Lines that cannot be
  // read are skipped with a log line; such a file, or one that cannot be read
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

  // The text shown for the board: the best score, or one line per board
  // when there are several.
  std::string describe() const;

  static constexpr std::size_t kMaxFileBytes = std::size_t(4) << 20;
  static constexpr std::size_t kMaxDamagedCopies = 5;

 private:
  bool save();

  std::filesystem::path file_;
  std::map<std::string, int> scores_;
  bool keepDamagedCopy_ = false;
};

}  // namespace engine
