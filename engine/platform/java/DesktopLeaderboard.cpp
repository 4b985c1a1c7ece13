/*
 * Keeps best scores and ranked runs in memory and mirrors them to one tab-separated file. The
 * constructor loads that file line by line, sending run lines through parseRunLine and insertRun
 * and keeping the highest of repeated scores. Later, submit and recordRun check their text fields,
 * change memory first and then call save, which rewrites the whole file from both maps. Those
 * checks keep separators out of the fields, so a saved line splits the same way when read. A load
 * that fails or skips lines sets keepDamagedCopy_, which makes the next save move the old file
 * aside first.
 */
#include "engine/platform/java/DesktopLeaderboard.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <string_view>
#include <system_error>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/storage/DataLock.h"

namespace engine {
namespace {

// Far past anything the game writes, far below what a hostile file could
// make the board hold: a field over its cap makes its line unreadable.
constexpr std::size_t kMaxIdBytes = 256;
constexpr std::size_t kMaxDateBytes = 32;    // "YYYY-MM-DD HH:MM"
constexpr std::size_t kMaxNumberBytes = 12;  // an int with its sign
constexpr std::size_t kMaxSeedBytes = 32;

// Tabs and line breaks separate fields and lines in the file, so an id holding one would be split
// on the next load. Spaces are allowed.
bool usableId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdBytes) return false;
  for (const char c : id)
    if (c == '\t' || c == '\n' || c == '\r' || c == '\0') return false;
  return true;
}

// Takes the whole text or nothing: "42" gives 42, while "42x", "+42", an empty field or a value
// outside the range of int gives nullopt.
std::optional<int> parseScore(std::string_view text) {
  if (text.size() > kMaxNumberBytes) return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// A field of a run line: anything but tabs and line breaks, within its cap.
bool usableField(std::string_view text, std::size_t maxBytes) {
  // The separator list is a C string and ends at its own terminator, so a null character needs the
  // separate search.
  return text.size() <= maxBytes && text.find_first_of("\t\n\r", 0) == std::string_view::npos &&
         text.find('\0') == std::string_view::npos;
}

// An optional count: empty reads as unknown.
bool parseOptional(std::string_view text, std::optional<int>& value) {
  if (text.empty()) {
    value.reset();
    return true;
  }
  // Text that is present but no number makes the line unreadable instead of passing as unknown.
  value = parseScore(text);
  return value.has_value();
}

// A run line of six or of nine (or more) fields, as the header describes;
// the caller has seen "run\t".
bool parseRunLine(std::string_view line, std::string& id, DesktopLeaderboard::Run& run) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // Empty fields are kept, so "run\tA\t\t5\t2\t" splits into six: the marker, id A, an empty date,
  // 5 kills, floor 2 and an empty seed.
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  // The count is tested first because the other tests index up to fields[5]. Seven or eight fields
  // match neither layout and are refused.
  if ((fields.size() != 6 && fields.size() < 9) || !usableId(fields[1]) || fields[2].size() > kMaxDateBytes ||
      fields[5].size() > kMaxSeedBytes)
    return false;
  const std::optional<int> kills = parseScore(fields[3]);
  const std::optional<int> floor = parseScore(fields[4]);
  if (!kills || !floor) return false;
  id = std::string(fields[1]);
  run = {std::string(fields[2]), *kills, *floor, std::string(fields[5]), false, std::nullopt, std::nullopt};
  if (fields.size() == 6) return true;  // written before won, time and gold were kept
  if (fields[6] != "won" && fields[6] != "lost") return false;
  run.won = fields[6] == "won";
  return parseOptional(fields[7], run.seconds) && parseOptional(fields[8], run.gold);
}

// Unknown becomes an empty field, which parseOptional reads back as unknown, so it stays distinct
// from 0.
std::string optionalText(const std::optional<int>& value) {
  return value ? std::to_string(*value) : std::string();
}

void insertRun(std::vector<DesktopLeaderboard::Run>& runs, DesktopLeaderboard::Run run) {
  // The list must already be in rank order. upper_bound finds the place after all equal runs, so
  // with kills 9, 7, 5 a new run of 7 with the same floor and date goes in third, behind the older
  // 7.
  const auto at = std::upper_bound(runs.begin(), runs.end(), run, &DesktopLeaderboard::ranksAbove);
  runs.insert(at, std::move(run));
  // A run that ranks eleventh is inserted at the end and cut off again here.
  if (runs.size() > DesktopLeaderboard::kMaxRuns) runs.resize(DesktopLeaderboard::kMaxRuns);
}

}  // namespace

DesktopLeaderboard::DesktopLeaderboard(std::filesystem::path file) : file_(std::move(file)) {
  // A write killed before its rename leaves a temp file, also when it was
  // the first and there is no board yet.
  if (const int removed = removeStaleTempFiles(file_); removed > 0)
    logInfo("leaderboard",
            "removed " + std::to_string(removed) + " temp file(s) left beside " + file_.string());
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone goes on to the read below
  // instead of counting as a missing board.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return;
  std::string why;
  const std::optional<std::string> text = readFile(file_, kMaxFileBytes, &why);
  if (!text) {
    logWarning("leaderboard",
               "cannot read the board (" + why +
                   "); starting an empty one, the file is kept aside before it is next written");
    keepDamagedCopy_ = true;
    return;
  }
  std::string_view rest = *text;
  int skipped = 0;
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    // Without a final line break eol is npos, and substr then takes all that remains, so the last
    // line is still read.
    std::string_view line = rest.substr(0, eol);
    rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // A board whose id is just "run" has score lines such as "run\t5". Searching from index 4,
    // past the first tab, finds no second tab there, so the line is read as a score.
    if (line.starts_with("run\t") && line.find('\t', 4) != std::string_view::npos) {
      std::string id;
      Run run;
      if (parseRunLine(line, id, run))
        insertRun(runs_[id], std::move(run));
      else
        ++skipped;
      continue;
    }
    const std::size_t tab = line.rfind('\t');
    const std::optional<int> score =
        tab == std::string_view::npos ? std::nullopt : parseScore(line.substr(tab + 1));
    const std::string_view id = tab == std::string_view::npos ? std::string_view() : line.substr(0, tab);
    if (!score || !usableId(id)) {
      ++skipped;
      continue;
    }
    // Repeated ids keep the higher score: 120 followed by 90 leaves 120.
    auto [it, added] = scores_.try_emplace(std::string(id), *score);
    if (!added && *score > it->second) it->second = *score;
  }
  if (skipped > 0) {
    logWarning("leaderboard",
               std::to_string(skipped) + " unreadable line(s) in " + file_.string() + " skipped");
    // The next save writes only what was understood, so the skipped lines survive only in the file
    // moved aside.
    keepDamagedCopy_ = true;
  }
}

bool DesktopLeaderboard::submit(const std::string& leaderboardId, int score) {
  if (!usableId(leaderboardId)) {
    logError("leaderboard", "unusable leaderboard id; score not kept");
    return false;
  }
  auto [it, added] = scores_.try_emplace(leaderboardId, score);
  if (!added) {
    // An equal score also ends here, without writing the file.
    if (score <= it->second) return true;  // the best stands
    it->second = score;
  }
  return save();
}

bool DesktopLeaderboard::recordRun(const std::string& leaderboardId, Run run) {
  if (!usableId(leaderboardId) || !usableField(run.date, kMaxDateBytes) || !usableField(run.seed, kMaxSeedBytes)) {
    logError("leaderboard", "unusable run record; not kept");
    return false;
  }
  // The run stays in memory even if the write fails. True means the file was written, not that the
  // run made the list, since insertRun may have dropped it.
  insertRun(runs_[leaderboardId], std::move(run));
  return save();
}

// Kills decide before floors: 12 kills on floor 3 rank above 11 kills on floor 9. Fully equal runs
// give false both ways, which std::upper_bound needs from its ordering.
bool DesktopLeaderboard::ranksAbove(const Run& a, const Run& b) {
  if (a.kills != b.kills) return a.kills > b.kills;
  if (a.floor != b.floor) return a.floor > b.floor;
  // "YYYY-MM-DD HH:MM" sorts by time as text.
  return a.date < b.date;
}

const std::vector<DesktopLeaderboard::Run>& DesktopLeaderboard::runs(const std::string& leaderboardId) const {
  // Gives the returned reference something lasting to point to when the board has no runs, without
  // adding an entry to the map.
  static const std::vector<Run> none;
  const auto it = runs_.find(leaderboardId);
  return it == runs_.end() ? none : it->second;
}

std::string DesktopLeaderboard::currentDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // The Windows call takes the destination first, the POSIX one the source first. Both fill the
  // caller's struct, not a shared static buffer.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
  return buffer;
}

std::optional<int> DesktopLeaderboard::best(const std::string& leaderboardId) const {
  const auto it = scores_.find(leaderboardId);
  if (it == scores_.end()) return std::nullopt;
  return it->second;
}

std::string DesktopLeaderboard::describe() const {
  // Only scores count here; a board with runs but no score does not show up in the text.
  if (scores_.empty()) return "No scores yet.";
  if (scores_.size() == 1) return "Best score: " + std::to_string(scores_.begin()->second);
  std::string text = "Best scores";
  for (const auto& [id, score] : scores_) text += "\n" + id + ": " + std::to_string(score);
  return text;
}

bool DesktopLeaderboard::save() {
  // Another program may be using the data folder now; the check logs why.
  if (!DataLock::savingAllowed()) return false;
  std::string error;
  if (keepDamagedCopy_) {
    // Moved, not copied: a rename needs no space, and what cannot be kept
    // is never written over.
    const std::optional<std::filesystem::path> copy = moveAside(file_, ".damaged", kMaxDamagedCopies, &error);
    if (!copy) {
      logError("leaderboard",
               "cannot keep the damaged board " + file_.string() + " (" + error + "); not writing over it");
      return false;
    }
    if (!copy->empty()) logWarning("leaderboard", "kept the damaged board as " + copy->string());
    // Cleared only once the old file is out of the way. After a failed move the flag stays set, so
    // the next save tries the move again before writing.
    keepDamagedCopy_ = false;
  }
  std::string text;
  // Score lines come first, but the loader tells the two kinds apart by content, so the order
  // carries no meaning.
  for (const auto& [id, score] : scores_) text += id + "\t" + std::to_string(score) + "\n";
  for (const auto& [id, list] : runs_)
    for (const Run& run : list)
      text += "run\t" + id + "\t" + run.date + "\t" + std::to_string(run.kills) + "\t" +
              std::to_string(run.floor) + "\t" + run.seed + "\t" + (run.won ? "won" : "lost") + "\t" +
              optionalText(run.seconds) + "\t" + optionalText(run.gold) + "\n";
  if (!atomicWriteFile(file_, text, &error)) {
    logError("leaderboard", "cannot write " + file_.string() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace engine
