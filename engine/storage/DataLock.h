#pragma once
// One program at a time on a data folder: two would each flush their own
// copy of the store and the last writer would win. The lock is an advisory
// lock on "<folder>/morvalen.lock", held for the life of the object and
// released by the system when the process ends, however it ends.
//
// The lock belongs to the file, not to its name: when the file is deleted
// (or replaced) while a program runs, a second program makes a new one and
// locks that. So the holder checks, before it writes, that the file at the
// path is still the one it locked (savingAllowed), and stops saving if not.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataLock {
 public:
  // Takes the lock, waiting up to `wait` for another holder to let go.
  // Null, with the reason in `error` (naming the holder's process where the
  // system or the lock file tells it), when the folder stays locked or the
  // lock file cannot be made. The lock taken is the most recent one that
  // savingAllowed checks.
  static std::unique_ptr<DataLock> acquire(const std::filesystem::path& folder,
                                           std::chrono::milliseconds wait, std::string* error);
  ~DataLock();
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;

  const std::filesystem::path& path() const { return file_; }

  // True while the file at path() is the one this lock holds (same device
  // and inode); otherwise false with one line in `why` naming, where it can,
  // the program that holds the file now at the path.
  bool stillHeld(std::string* why = nullptr) const;

  // Whether this process may write to its data folder: true without a lock
  // (tests, tools) and while the lock is still held. The first call that
  // finds the lock lost logs one line; from then on it is false for good.
  static bool savingAllowed();

  // A program's scratch data folder holds a file of this name, so that a
  // sweep never takes a folder that only looks alike.
  static constexpr const char* kScratchMark = "morvalen-scratch";
  // Removes the folders in `parent` whose names start with `prefix`, that
  // hold kScratchMark, are older than `minAge` and whose lock no program
  // holds: the scratch folders of programs that were killed. Returns how
  // many were removed.
  static int sweepAbandoned(const std::filesystem::path& parent, const std::string& prefix,
                            std::chrono::seconds minAge);

 private:
  DataLock(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}
  std::filesystem::path file_;
  int fd_ = -1;
};

}  // namespace engine
