#pragma once
// A worker's scratch folder: "<root>/<prefix>XXXXXX", made with mkdtemp and
// holding an flock on "<folder>/worker.lock" for as long as the worker
// lives. A worker that is killed (SIGKILL, a crash) cannot remove its
// folder, but the system drops its lock with it; the next worker to start
// under the same root sweeps such folders.
#include <chrono>
#include <filesystem>
#include <string>

namespace board {

class ScratchFolder {
 public:
  static constexpr const char* kWorkerPrefix = "morvalen-board-worker-";
  static constexpr const char* kLockName = "worker.lock";
  // A folder without its lock file is one whose worker died between
  // making it and locking it, or one being made right now: it is left
  // alone until it is this old.
  static constexpr std::chrono::minutes kUnlockedGrace{10};

  // Makes and locks a new folder; path() is empty when that failed.
  ScratchFolder(const std::filesystem::path& root, const std::string& prefix);
  ~ScratchFolder();  // removes the folder, then lets go of the lock
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Removes the folders of dead workers under root: a directory (never a
  // symbolic link) whose name is prefix and six characters as mkdtemp makes
  // them, owned by this user, whose lock nobody holds. What is inside goes
  // with it, symbolic links as links (never what they point to). Returns
  // how many went.
  static int sweep(const std::filesystem::path& root, const std::string& prefix);

 private:
  std::filesystem::path path_;
  int lockFd_ = -1;
};

// The setting scratch, or the system's temporary folder when it is empty.
std::filesystem::path scratchRoot(const std::string& setting);

}  // namespace board
