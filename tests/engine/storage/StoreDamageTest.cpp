// What a damaged, hostile or unlucky data folder must never cost the player:
// a full disk, repeated damage, a flipped bit, special files and the temp
// files of writers that died.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>

#include "StoreTestSupport.h"
#include "engine/base/FileUtil.h"
#include "engine/storage/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;
using engine::KeyValueStore;
using storage_test::freshDir;
using storage_test::LogCapture;

// Replaces the file's bytes directly, without going through the store. Binary mode keeps them as
// given, and the stream closes on return, so the bytes have left its buffer before the next step
// opens the file.
void writeRaw(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Encodes a store with one entry, then inverts a single bit of the middle byte. The length stays
// as encoded, so a size check alone could not tell the result from a whole store.
std::string damagedStore(std::size_t size) {
  std::string bytes = KeyValueStore::encode({{"2", std::string(size, 'g')}});
  bytes[bytes.size() / 2] ^= 0x10;
  return bytes;
}

// A small tmpfs mounted for one test, or a skip where mounting is not allowed.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& dir) : dir_(dir) {
    mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~SmallDisk() {
    // MNT_DETACH takes the mount out of the tree at once, even if a file on it is still open.
    // After a failed mount there is nothing to detach.
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Fills what is left, then frees about `spare` bytes of it.
  void fillLeaving(std::size_t spare) {
    // Written first, while there is room, so these bytes are already reserved when the filler runs
    // into the limit.
    writeRaw(dir_ / "spare", std::string(spare, 's'));
    std::ofstream filler(dir_ / "filler", std::ios::binary);
    // Flushing after each block brings a full disk to the stream's state, so the next write ends
    // the loop.
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
    // Closing must come before the removal: bytes still in the buffer could otherwise land in the
    // space that is about to be freed.
    filler.close();
    fs::remove(dir_ / "spare");
  }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

TEST(StoreDamage, OnAFullDiskTheDamagedStoreIsMovedAsideNeverWrittenOver) {
  const fs::path dir = freshDir("full");
  SmallDisk disk(dir);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  const fs::path file = dir / "store.dat";
  // The 100 KiB value and the 16 KiB spare fit together in the 256 KiB mount, and the filler takes
  // the rest. The bytes stay in memory as well, to compare with the file that was moved aside.
  const std::string bad = damagedStore(100 * 1024);
  writeRaw(file, bad);
  disk.fillLeaving(16 * 1024);  // room for a small store, not for a copy of the damaged one
  LogCapture log;
  {
    KeyValueStore store(file);
    store.set("1", "fresh");
    store.flush();
  }
  EXPECT_EQ(engine::readFile(dir / "store.dat.damaged"), bad) << "the damaged store must survive";
  EXPECT_EQ(KeyValueStore(file).get("1"), "fresh");
}

TEST(StoreDamage, EveryDamagedLoadKeepsItsOwnCopyAndOnlyTheNewestFewStay) {
  const fs::path dir = freshDir("many");
  const fs::path file = dir / "store.dat";
  // Two rounds more than the copies kept. With a limit of 3 this would make five rounds: copies 1
  // and 2 are gone, 3 to 5 stay.
  const std::size_t rounds = KeyValueStore::kMaxDamagedCopies + 2;
  LogCapture log;
  for (std::size_t i = 1; i <= rounds; ++i) {
    // The round's number is in the text, so a copy found later shows which load it came from.
    writeRaw(file, "damaged #" + std::to_string(i));
    KeyValueStore store(file);
    store.set("k", "v");
    ASSERT_TRUE(store.flush());
  }
  // The first copies were pruned; the newest ones stay under their numbers.
  for (std::size_t i = 1; i <= rounds; ++i) {
    // The first copy has no number and the second ends in ".damaged.2". Numbers keep rising after
    // old copies are pruned, so a freed one is not used again.
    const fs::path copy = i == 1 ? fs::path(file.string() + ".damaged")
                                 : fs::path(file.string() + ".damaged." + std::to_string(i));
    SCOPED_TRACE(copy.string());
    if (i <= rounds - KeyValueStore::kMaxDamagedCopies)
      EXPECT_FALSE(fs::exists(copy));
    else
      EXPECT_EQ(engine::readFile(copy), "damaged #" + std::to_string(i));
  }
}

TEST(StoreDamage, AFlippedBitFallsBackToThePreviousGenerationAndSaysSo) {
  const fs::path file = freshDir("prev") / "store.dat";
  {
    // Two flushes leave two generations: "gold 100" in store.dat.prev and "gold 150" in store.dat.
    KeyValueStore store(file);
    store.set("2", "gold 100");
    ASSERT_TRUE(store.flush());
    store.set("2", "gold 150");
    ASSERT_TRUE(store.flush());
  }
  std::string bytes = *engine::readFile(file);
  bytes[bytes.size() - 1] ^= 0x01;
  writeRaw(file, bytes);
  // Capturing starts only here, so the single line expected below comes from loading the damaged
  // file.
  LogCapture log;
  KeyValueStore store(file);
  EXPECT_EQ(store.get("2"), "gold 100") << "the generation before the damaged one";
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("previous generation"), std::string::npos) << log.lines[0];
  // The next flush keeps the damaged file aside and a whole pair of generations.
  store.set("2", "gold 120");
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(engine::readFile(fs::path(file.string() + ".damaged")), bytes);
  EXPECT_EQ(KeyValueStore(file).get("2"), "gold 120");
  // The .prev file opens as a store of its own. It must still hold 100: a flush that rotated
  // store.dat as usual would have put the damaged 150 file in its place.
  EXPECT_EQ(KeyValueStore(file.string() + ".prev").get("2"), "gold 100");
}

TEST(StoreDamage, AStoreThatVanishedAfterAFailedWriteComesBackFromThePreviousGeneration) {
  const fs::path file = freshDir("vanished") / "store.dat";
  {
    KeyValueStore store(file);
    store.set("2", "gold 7");
    ASSERT_TRUE(store.flush());
    store.set("2", "gold 8");
    ASSERT_TRUE(store.flush());
  }
  // "gold 8" goes with the file, so the load has to settle for the generation before it.
  fs::remove(file);
  LogCapture log;
  EXPECT_EQ(KeyValueStore(file).get("2"), "gold 7");
}

TEST(StoreDamage, SpecialFilesAreRefusedAtOnceAndOversizedFilesPastTheirCap) {
  const fs::path dir = freshDir("special");
  const fs::path fifo = dir / "fifo";
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
  // plain blocking open would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The device behind this link never reaches an end, so the file type has to be judged on the
  // link's target.
  fs::create_symlink("/dev/zero", dir / "zero");
  writeRaw(dir / "big", std::string(11, 'x'));
  struct Case {
    fs::path file;
    std::size_t cap;
    const char* says;
  };
  const Case cases[] = {{fifo, 1024, "not a regular file"},
                        {dir / "zero", engine::kDefaultReadLimit, "not a regular file"},
                        {dir / "big", 10, "larger than the limit of 10 bytes"},
                        {dir / "missing", 10, "cannot open"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::string error;
    EXPECT_EQ(engine::readFile(c.file, c.cap, &error), std::nullopt);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // The message names the path as it was passed in, which for the link is the link itself and
    // not its target.
    EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
  }
  // The cap is inclusive: the same 11 bytes refused under a cap of 10 are read under a cap of 11.
  EXPECT_EQ(engine::readFile(dir / "big", 11), std::string(11, 'x'));

  // A FIFO in place of the store: the game starts (empty) and keeps it aside.
  LogCapture log;
  const fs::path file = dir / "store.dat";
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  KeyValueStore store(file);
  store.set("1", "version1");
  ASSERT_TRUE(store.flush());
  // A copy would be a regular file, so this shows that the FIFO itself was moved.
  EXPECT_TRUE(fs::is_fifo(dir / "store.dat.damaged"));
  EXPECT_EQ(KeyValueStore(file).get("1"), "version1");
}

TEST(StoreDamage, TempFilesOfDeadWritersAreRemovedAtLoadOnlyWhenOursAndStale) {
  const fs::path dir = freshDir("temps");
  const fs::path file = dir / "store.dat";
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  // The names to remove are the store's or its .prev file's name, then ".tmp-" and six characters.
  const char* stale[] = {"store.dat.tmp-a1B2c3", "store.dat.tmp-ZZZZZZ", "store.dat.prev.tmp-q9W8e7"};
  for (const char* name : stale) {
    writeRaw(dir / name, std::string(1000, 'x'));
    // Set after the write, because writing resets the modification time.
    fs::last_write_time(dir / name, old);
  }
  // A writer at work now, and files that are not ours.
  const char* kept[] = {"store.dat.tmp-young1", "store.dat.tmp-toolong", "other.tmp-a1B2c3",
                        "store.dat.prev"};
  for (const char* name : kept) {
    writeRaw(dir / name, "keep");
    // "young1" has the right six characters, so only its age can save it. The other three are made
    // old, so only their names can: seven characters, another prefix, or no temp suffix.
    if (std::string(name) != "store.dat.tmp-young1") fs::last_write_time(dir / name, old);
  }
  LogCapture log;
  // Loading alone has to do the cleaning; nothing is set or flushed here.
  KeyValueStore store(file);
  for (const char* name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
}

}  // namespace
