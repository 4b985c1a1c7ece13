// The desktop leaderboard file from arbitrary bytes, read as the program
// reads it at start: every score kept must be written back and read again
// the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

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
  {
    engine::DesktopLeaderboard board(file);
    kept = board.scores();
    (void)board.describe();
    // A write keeps the damaged original aside and the scores read.
    if (!kept.empty()) {
      const auto& [id, score] = *kept.begin();
      fuzz::check(board.submit(id, score == INT32_MAX ? score : score + 1));
      kept[id] = score == INT32_MAX ? score : score + 1;
    }
  }
  if (!kept.empty()) fuzz::check(engine::DesktopLeaderboard(file).scores() == kept);
  return 0;
}
