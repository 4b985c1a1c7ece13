/*
 * Makes a folder that a lock held inside it marks as in use, and clears folders whose lock has
 * been let go. The constructor creates the folder, then locks its lock file, and sets the path
 * only when both worked, so an empty path is the sign of failure. The destructor deletes first and
 * unlocks last. The sweep tells a live owner from a dead one by trying the same lock without
 * waiting.
 */
#include "server/Scratch.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace board {
namespace fs = std::filesystem;

namespace {

// mkdtemp's six characters: letters and digits.
bool madeByMkdtemp(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

fs::path scratchRoot(const std::string& setting) {
  if (!setting.empty()) return setting;
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : temp;
}

ScratchFolder::ScratchFolder(const fs::path& root, const std::string& prefix) {
  std::string pattern = (root / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return;
  const fs::path lock = fs::path(pattern) / kLockName;
  // O_CLOEXEC keeps a program started with exec from inheriting this descriptor. An flock lasts
  // while any copy of the descriptor is open, so a child that outlived its worker would otherwise
  // keep the folder looking alive.
  lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    std::error_code ec;
    fs::remove_all(pattern, ec);
    return;
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
  if (lockFd_ >= 0) ::close(lockFd_);
}

int ScratchFolder::sweep(const fs::path& root, const std::string& prefix) {
  std::error_code ec;
  fs::directory_iterator it(root, ec), end;
  if (ec) return 0;
  int removed = 0;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path dir = it->path();
    if (!madeByMkdtemp(dir.filename().string(), prefix)) continue;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
    const fs::path lock = dir / kLockName;
    // O_NOFOLLOW: a lock "file" that is a link is not ours to open.
    const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
      struct stat lockStat {};
      if (::lstat(lock.c_str(), &lockStat) == 0) continue;  // there, but not a file we can open
      // No lock file exists here, so the folder's own modification time is the only clue: at 3
      // minutes old it is skipped, at 12 it is removed without a lock being held.
      const auto age = std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtime);
      if (age < kUnlockedGrace) continue;
    } else {
      struct stat lockStat {};
      const bool plain = ::fstat(fd, &lockStat) == 0 && S_ISREG(lockStat.st_mode);
      if (!plain || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {  // a live worker's
        ::close(fd);
        continue;
      }
    }
    // remove_all takes symbolic links inside as links, never following them.
    std::error_code removeEc;
    fs::remove_all(dir, removeEc);
    if (fd >= 0) ::close(fd);
    if (!removeEc) ++removed;
  }
  return removed;
}

}  // namespace board
