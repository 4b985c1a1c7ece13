#include "engine/storage/DataLock.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

namespace engine {
namespace fs = std::filesystem;

namespace {
// The calls the lock needs, on POSIX (flock) and on Windows (LockFileEx on
// the file's handle; closing it releases the lock there too).
#ifdef _WIN32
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
#else
int openLockFile(const fs::path& file) { return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600); }
int tryLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno; }
ssize_t readAt0(int fd, char* buf, std::size_t n) { return ::pread(fd, buf, n, 0); }
void writeHolder(int fd, const std::string& pid) {
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
}
int processId() { return ::getpid(); }
#endif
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

}  // namespace engine
