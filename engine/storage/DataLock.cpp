#include "engine/storage/DataLock.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/base/Log.h"

#ifdef _WIN32
// Windows: LockFileEx on the file's handle (closing it releases the lock).
// A lock file cannot be removed or replaced while it is open there, so the
// checks of the POSIX side below are not needed.
namespace engine {
namespace fs = std::filesystem;
namespace {
using ssize_t = int;
int openLockFile(const fs::path& file) {
  return ::_wopen(file.c_str(), _O_RDWR | _O_CREAT | _O_NOINHERIT | _O_BINARY, _S_IREAD | _S_IWRITE);
}
// 0, or the errno-style reason.
int tryLock(int fd) {
  OVERLAPPED at{};
  const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return 0;
  return GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING ? EWOULDBLOCK : EIO;
}
ssize_t readAt0(int fd, char* buf, std::size_t n) {
  // Windows' locks are binding: the lock covers byte 0 only, and the
  // holder's id is written after it, where a second program can read it.
  if (::_lseek(fd, 1, SEEK_SET) < 0) return -1;
  return ::_read(fd, buf, static_cast<unsigned>(n));
}
void writeHolder(int fd, const std::string& pid) {
  if (::_chsize(fd, 1) == 0 && ::_lseek(fd, 1, SEEK_SET) == 1)
    [[maybe_unused]] const int written = ::_write(fd, pid.data(), static_cast<unsigned>(pid.size()));
}
int processId() { return ::_getpid(); }
}  // namespace

std::unique_ptr<DataLock> DataLock::acquire(const fs::path& folder, std::chrono::milliseconds wait,
                                            std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / "morvalen.lock";
  const int fd = openLockFile(file);
  if (fd < 0) return fail("cannot open the lock file " + file.string() + ": " + std::strerror(errno));
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const int err = tryLock(fd);
    if (err == 0) break;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
      char holder[32] = {};
      const ssize_t n = readAt0(fd, holder, sizeof holder - 1);
      ::close(fd);
      if (err != EWOULDBLOCK) return fail("cannot lock " + file.string() + ": " + std::strerror(err));
      std::string who = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : std::string();
      while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
      return fail("another Morvalen" + (who.empty() ? std::string() : " (process " + who + ")") +
                  " is using the data in " + folder.string());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The holder's process id, for the message a second program shows.
  writeHolder(fd, std::to_string(processId()) + "\n");
  return std::unique_ptr<DataLock>(new DataLock(file, fd));
}

DataLock::~DataLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool DataLock::stillHeld(std::string*) const {
  return fd_ >= 0;
}

bool DataLock::savingAllowed() {
  return true;
}

int DataLock::sweepAbandoned(const fs::path&, const std::string&, std::chrono::seconds) {
  return 0;  // the user's temp folder is the system's to clean there
}

}  // namespace engine
#else
namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr char kLockName[] = "morvalen.lock";

std::mutex gMutex;
const DataLock* gCurrent = nullptr;
bool gLost = false;

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The process that holds a lock on the file (device, inode), as the system
// lists it in /proc/locks; 0 where it does not say.
long lockHolder(dev_t device, ino_t inode) {
  std::ifstream in("/proc/locks");
  for (std::string line; std::getline(in, line);) {
    if (line.find("->") != std::string::npos) continue;  // a waiter, not a holder
    std::istringstream words(line);
    std::string word, previous;
    while (words >> word) {
      unsigned devMajor = 0, devMinor = 0;
      unsigned long long ino = 0;
      if (std::sscanf(word.c_str(), "%x:%x:%llu", &devMajor, &devMinor, &ino) == 3 &&
          std::count(word.begin(), word.end(), ':') == 2) {
        if (devMajor == major(device) && devMinor == minor(device) && ino == inode) {
          char* end = nullptr;
          const long pid = std::strtol(previous.c_str(), &end, 10);
          if (end && *end == '\0' && pid > 0) return pid;
        }
        break;
      }
      previous = word;
    }
  }
  return 0;
}

// Who holds the lock file open as `fd`: the system's word for it, else the
// process id the holder wrote into it, else what the file says, shown safely.
std::string describeHolder(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    if (const long pid = lockHolder(st.st_dev, st.st_ino); pid > 0) return "process " + std::to_string(pid);
  }
  char bytes[64] = {};
  const ssize_t n = ::pread(fd, bytes, sizeof bytes, 0);
  std::string said = n > 0 ? std::string(bytes, static_cast<std::size_t>(n)) : std::string();
  while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
  if (said.empty()) return {};
  if (said.size() <= 10 && said.find_first_not_of("0123456789") == std::string::npos) return "process " + said;
  return "its lock file says \"" + logSafeText(said) + "\"";
}

}  // namespace

std::unique_ptr<DataLock> DataLock::acquire(const fs::path& folder, std::chrono::milliseconds wait,
                                            std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / kLockName;
  const auto until = std::chrono::steady_clock::now() + wait;
  for (int attempt = 0;; ++attempt) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return fail("cannot open the lock file " + file.string() + ": " + std::strerror(errno));
    for (;;) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
      const int err = errno;
      if (err == EINTR) continue;
      if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
        const std::string who = err == EWOULDBLOCK ? describeHolder(fd) : std::string();
        ::close(fd);
        if (err != EWOULDBLOCK) return fail("cannot lock " + file.string() + ": " + std::strerror(err));
        return fail("another Morvalen" + (who.empty() ? std::string() : " (" + who + ")") +
                    " is using the data in " + folder.string());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The file may have been removed or replaced between the open and the
    // lock: then the lock guards nothing, and the file at the path is tried.
    struct stat held {}, now {};
    if (::fstat(fd, &held) == 0 && ::lstat(file.c_str(), &now) == 0 && sameFile(held, now)) {
      // The holder's process id, for the message a second program shows.
      const std::string pid = std::to_string(::getpid()) + "\n";
      if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
      }
      std::unique_ptr<DataLock> lock(new DataLock(file, fd));
      std::lock_guard guard(gMutex);
      gCurrent = lock.get();
      gLost = false;
      return lock;
    }
    ::close(fd);
    if (attempt >= 5) return fail("the lock file " + file.string() + " keeps changing; not using the data");
  }
}

DataLock::~DataLock() {
  {
    std::lock_guard guard(gMutex);
    if (gCurrent == this) {
      gCurrent = nullptr;
      gLost = false;
    }
  }
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool DataLock::stillHeld(std::string* why) const {
  struct stat held {}, now {};
  if (::fstat(fd_, &held) != 0) {
    if (why) *why = "cannot check the lock on " + file_.string() + ": " + std::strerror(errno);
    return false;
  }
  if (::lstat(file_.c_str(), &now) != 0) {
    if (why) *why = "the lock file " + file_.string() + " was removed while this program ran";
    return false;
  }
  if (sameFile(held, now)) return true;
  if (why) {
    std::string who;
    const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
      who = describeHolder(fd);
      ::close(fd);
    }
    *why = "the lock file " + file_.string() + " was replaced while this program ran" +
           (who.empty() ? std::string() : "; another Morvalen (" + who + ") is using the data now");
  }
  return false;
}

bool DataLock::savingAllowed() {
  std::lock_guard guard(gMutex);
  if (gLost) return false;
  if (!gCurrent) return true;
  std::string why;
  if (gCurrent->stillHeld(&why)) return true;
  gLost = true;
  logError("storage", why + "; not saving from now on, so as not to write over another program's data");
  return false;
}

int DataLock::sweepAbandoned(const fs::path& parent, const std::string& prefix, std::chrono::seconds minAge) {
  std::error_code ec;
  fs::directory_iterator it(parent, ec), end;
  if (ec) return 0;
  const auto now = fs::file_time_type::clock::now();
  int removed = 0;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path dir = it->path();
    if (dir.filename().string().rfind(prefix, 0) != 0) continue;
    std::error_code fileEc;
    if (it->is_symlink(fileEc) || !it->is_directory(fileEc)) continue;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || st.st_uid != ::getuid()) continue;
    if (!fs::is_regular_file(fs::symlink_status(dir / kScratchMark, fileEc))) continue;
    const auto changed = fs::last_write_time(dir, fileEc);
    if (fileEc || now - changed < minAge) continue;
    // A program still at work holds the folder's lock.
    const int fd = ::open((dir / kLockName).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      continue;
    }
    fs::remove_all(dir, fileEc);
    if (fd >= 0) ::close(fd);
    if (!fileEc) ++removed;
  }
  return removed;
}

}  // namespace engine
#endif
