/*
 * Takes an exclusive flock on a file in the data folder, retrying until a deadline, and hands the
 * open descriptor to an object that keeps the lock by keeping it open. The process id in the file
 * only serves the error message; the flock alone decides who holds the folder.
 */
#include "engine/storage/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

namespace engine {
namespace fs = std::filesystem;

std::unique_ptr<DataLock> DataLock::acquire(const fs::path& folder, std::chrono::milliseconds wait,
                                            std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  std::error_code ec;
  // The error is not checked here: if the folder could not be made, the open below fails and
  // reports it.
  fs::create_directories(folder, ec);
  const fs::path file = folder / "morvalen.lock";
  // No O_TRUNC, which would wipe the holder's id before the lock is won. O_CLOEXEC keeps an
  // executed program from inheriting the descriptor and holding the lock on.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return fail("cannot open the lock file " + file.string() + ": " + std::strerror(errno));
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    // Saved at once, since pread and close may change errno.
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) {
      char holder[32] = {};
      const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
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
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Without truncating first, a shorter id would keep trailing digits of a longer old one.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return std::unique_ptr<DataLock>(new DataLock(file, fd));
}

DataLock::~DataLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace engine
