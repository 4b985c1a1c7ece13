// The desktop leaderboard file from arbitrary bytes, read as the program
// reads it at start: every score and every run kept must be written back
// and read again the same.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/FileUtil.h"
#include "engine/platform/java/DesktopLeaderboard.h"

namespace {
namespace fs = std::filesystem;

fs::path folder() {
  static const fs::path dir = [] {
    const fs::path shm("/dev/shm");
    fs::path d = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
                 ("morvalen-fuzz-board-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const fs::path file = folder() / "board.txt";
  fs::remove_all(folder());
  fs::create_directories(folder());
  fuzz::check(
      engine::atomicWriteFile(file, std::string(reinterpret_cast<const char*>(bytes), size), nullptr));
  std::map<std::string, int> kept;
  // The boards the corpus names; the runs of any other are kept alike.
  const char* const ids[] = {"morvalen_kills", "kills"};
  std::map<std::string, std::vector<engine::DesktopLeaderboard::Run>> runs;
  {
    engine::DesktopLeaderboard board(file);
    kept = board.scores();
    for (const char* id : ids) runs[id] = board.runs(id);
    (void)board.describe();
    // A write keeps the damaged original aside and the scores read.
    if (!kept.empty()) {
      const auto& [id, score] = *kept.begin();
      fuzz::check(board.submit(id, score == INT32_MAX ? score : score + 1));
      kept[id] = score == INT32_MAX ? score : score + 1;
    }
  }
  if (!kept.empty()) {
    const engine::DesktopLeaderboard reread(file);
    fuzz::check(reread.scores() == kept);
    auto same = [](const engine::DesktopLeaderboard::Run& a, const engine::DesktopLeaderboard::Run& b) {
      return a.date == b.date && a.kills == b.kills && a.floor == b.floor && a.seed == b.seed &&
             a.won == b.won && a.seconds == b.seconds && a.gold == b.gold;
    };
    for (const char* id : ids) {
      const std::vector<engine::DesktopLeaderboard::Run>& again = reread.runs(id);
      fuzz::check(again.size() == runs[id].size() &&
                  std::equal(again.begin(), again.end(), runs[id].begin(), same));
    }
  }
  return 0;
}
