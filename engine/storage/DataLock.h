#pragma once
// One program at a time on a data folder: two would each flush their own
// copy of the store and the last writer would win. The lock is an advisory
// lock on "<folder>/morvalen.lock", held for the life of the object and
// released by the system when the process ends, however it ends.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataLock {
 public:
  // Takes the lock, waiting up to `wait` for another holder to let go.
  // Null, with the reason in `error` (naming the holder's process id when it
  // wrote one), when the folder stays locked or the lock file cannot be made.
  static std::unique_ptr<DataLock> acquire(const std::filesystem::path& folder,
                                           std::chrono::milliseconds wait, std::string* error);
  ~DataLock();
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;

  const std::filesystem::path& path() const { return file_; }

 private:
  DataLock(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}
  std::filesystem::path file_;
  int fd_ = -1;
};

}  // namespace engine
