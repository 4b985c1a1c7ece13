// The data folder's lock: a lock file deleted or replaced while a program
// runs stops its saving, the holder named is the real one and what a lock
// file says is shown only as safe text, and the scratch folders of killed
// programs are swept.
#include "engine/storage/DataLock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "StoreTestSupport.h"
#include "engine/base/FileUtil.h"
#include "engine/storage/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;
using engine::DataLock;
using engine::KeyValueStore;
using storage_test::freshDir;
using storage_test::LogCapture;

bool systemListsLocks() {
  return std::ifstream("/proc/locks").good();
}

// A lock file another program made and holds: its own file, locked through
// a descriptor of its own.
class OtherHolder {
 public:
  OtherHolder(const fs::path& file, const std::string& says) {
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      [[maybe_unused]] const ssize_t n = ::write(fd_, says.data(), says.size());
      locked_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
  }
  ~OtherHolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

// Deleting the lock file lets a second program lock a new one: the first
// finds out before its next flush and stops saving, with one line.
TEST(DataLock, ALockFileDeletedWhileHeldStopsSavingBeforeTheNextFlush) {
  const fs::path dir = freshDir("deleted");
  std::string error;
  const auto lock = DataLock::acquire(dir, std::chrono::milliseconds(0), &error);
  ASSERT_NE(lock, nullptr) << error;
  EXPECT_TRUE(lock->stillHeld());
  KeyValueStore store(dir / "store.dat");
  store.set("2", "gold 355");
  ASSERT_TRUE(store.flush());

  fs::remove(dir / "morvalen.lock");
  std::string why;
  EXPECT_FALSE(lock->stillHeld(&why));
  EXPECT_NE(why.find("was removed"), std::string::npos) << why;

  // The second program, on the same folder.
  OtherHolder second(dir / "morvalen.lock", "4242\n");
  ASSERT_TRUE(second.locked());
  EXPECT_FALSE(lock->stillHeld(&why));
  EXPECT_NE(why.find("was replaced"), std::string::npos) << why;
  if (systemListsLocks()) {
    EXPECT_NE(why.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << why;
  }

  LogCapture log;
  store.set("2", "gold 359");
  EXPECT_FALSE(store.flush());
  store.set("2", "gold 360");
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(DataLock::savingAllowed());
  ASSERT_EQ(log.lines.size(), 1u) << "one line, however often it is tried";
  EXPECT_NE(log.lines[0].find("not saving"), std::string::npos) << log.lines[0];
  EXPECT_EQ(KeyValueStore(dir / "store.dat").get("2"), "gold 355") << "the other program's data stays";
}

// Without a lock (tools, tests) and with one that holds, saving goes on.
TEST(DataLock, SavingGoesOnWhileTheLockHolds) {
  const fs::path dir = freshDir("holds");
  EXPECT_TRUE(DataLock::savingAllowed());
  std::string error;
  const auto lock = DataLock::acquire(dir, std::chrono::milliseconds(0), &error);
  ASSERT_NE(lock, nullptr) << error;
  KeyValueStore store(dir / "store.dat");
  for (int i = 0; i < 3; ++i) {
    store.set("2", "gold " + std::to_string(i));
    EXPECT_TRUE(store.flush());
  }
  EXPECT_TRUE(DataLock::savingAllowed());
}

// The refusal names the process the system says holds the lock, not what
// the file claims, and never copies the file's bytes raw into the line.
TEST(DataLock, TheRefusalNamesTheRealHolderAndShowsTheFilesBytesOnlyAsSafeText) {
  struct Case {
    const char* name;
    std::string says;
    std::string expected;  // in the refusal where the system lists no locks
  };
  const Case cases[] = {
      {"a false process id", "12345\n", "(process 12345)"},
      {"terminal escapes", "\x1b]0;owned\x07\x1b[2J", "says \"\\x1b]0;owned\\x07\\x1b[2J\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = freshDir(c.name);
    OtherHolder holder(dir / "morvalen.lock", c.says);
    ASSERT_TRUE(holder.locked());
    std::string error;
    EXPECT_EQ(DataLock::acquire(dir, std::chrono::milliseconds(0), &error), nullptr);
    EXPECT_NE(error.find("is using the data in " + dir.string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << "no raw control bytes";
    EXPECT_EQ(error.find('\x07'), std::string::npos);
    if (systemListsLocks())
      EXPECT_NE(error.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << error;
    else
      EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  EXPECT_EQ(engine::logSafeText("ok 7"), "ok 7");
  EXPECT_EQ(engine::logSafeText(std::string("a\0\n\"\\\xff", 6)), "a\\x00\\x0a\\x22\\x5c\\xff");
  EXPECT_EQ(engine::logSafeText(std::string(100, 'x'), 8), "xxxxxxxx...");
}

// Only a killed program's own scratch folder goes: marked, old enough and
// with no program holding its lock.
TEST(DataLock, TheSweepTakesOnlyOldUnlockedScratchFoldersOfOurOwn) {
  const fs::path parent = freshDir("sweep");
  auto make = [&](const std::string& name, bool marked) {
    const fs::path dir = parent / name;
    fs::create_directories(dir);
    std::ofstream(dir / "store.dat") << "data";
    if (marked) std::ofstream(dir / DataLock::kScratchMark);
    return dir;
  };
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  const fs::path killed = make("morvalen-run-killed", true);
  const fs::path killedLocked = make("morvalen-run-lockfile", true);
  const fs::path running = make("morvalen-run-running", true);
  const fs::path young = make("morvalen-run-young", true);
  const fs::path unmarked = make("morvalen-run-someone", false);
  const fs::path other = make("other-killed", true);
  std::string error;
  { const auto gone = DataLock::acquire(killedLocked, std::chrono::milliseconds(0), &error); }
  const auto held = DataLock::acquire(running, std::chrono::milliseconds(0), &error);
  ASSERT_NE(held, nullptr) << error;
  for (const fs::path& dir : {killed, killedLocked, running, unmarked, other}) fs::last_write_time(dir, old);

  EXPECT_EQ(DataLock::sweepAbandoned(parent, "morvalen-run-", std::chrono::minutes(10)), 2);
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_FALSE(fs::exists(killedLocked));
  for (const fs::path& dir : {running, young, unmarked, other}) EXPECT_TRUE(fs::exists(dir / "store.dat")) << dir;
}

}  // namespace
