/*
 * Checks how a KeyValueStore loads from and flushes to its file, on good, missing, damaged and
 * unreadable ones. Most tests take a fresh folder, change a store, flush it and read the file
 * through a second store, so that an answer can't come from the first one's memory. The damage
 * tests start from the bytes of encode, spoil them and put them on disk with writeRaw. Loading
 * happens in the constructor, so a LogCapture that should see the load's line has to exist before
 * the store does.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#include "StoreTestSupport.h"
#include "engine/base/FileUtil.h"
#include "engine/base/Paths.h"

namespace {
namespace fs = std::filesystem;
using engine::KeyValueStore;
using storage_test::freshDir;
using storage_test::LogCapture;

// Binary mode keeps newlines and zero bytes as given, and trunc drops old contents. The stream
// closes on return, so a store built next reads the whole file.
void writeRaw(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string sampleValue(int n) {
  std::string v = "value-" + std::to_string(n);
  v.push_back('\0');  // values are bytes, not C strings
  // Lengths vary with n: 3 gives 111 times 'd', 9 gives 333 % 300 = 33 times 'j', and 0 adds
  // nothing, so that value ends in its zero byte.
  v += std::string(static_cast<std::size_t>(n * 37 % 300), static_cast<char>('a' + n % 26));
  return v;
}

std::map<std::string, std::string> sampleEntries() {
  std::map<std::string, std::string> m;
  for (int i = 0; i < 20; ++i) m["key" + std::to_string(i)] = sampleValue(i);
  m["empty"] = "";
  m[""] = "value under the empty key";
  // The length 4 is needed: without it the string would end at the first zero byte and come out
  // empty.
  m["\xff\x01 binary"] = std::string("\0\0\0\x7f", 4);
  return m;
}

TEST(KeyValueStore, KeepsEveryEntryAcrossAFlushAndReload) {
  const fs::path file = freshDir("rt") / "store.dat";
  const auto entries = sampleEntries();
  {
    KeyValueStore store(file);
    for (const auto& [k, v] : entries) store.set(k, v);
    // Set a second time before the flush, so the reload must show the later value and not the
    // sample one.
    store.set("key3", "overwritten");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.path(), file);
  }
  KeyValueStore again(file);
  for (const auto& [k, v] : entries) EXPECT_EQ(again.get(k), k == "key3" ? "overwritten" : v) << k;
  EXPECT_EQ(again.get("never set"), "");
}

TEST(KeyValueStore, SetIsOnlyInMemoryUntilFlush) {
  const fs::path file = freshDir("mem") / "store.dat";
  KeyValueStore store(file);
  store.set("gold", "12");
  EXPECT_EQ(store.get("gold"), "12");
  EXPECT_FALSE(fs::exists(file));
  // A separate store sees only what is on disk, so its empty answer shows that set wrote nothing
  // there.
  EXPECT_EQ(KeyValueStore(file).get("gold"), "");
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(KeyValueStore(file).get("gold"), "12");
}

TEST(KeyValueStore, MissingFileLoadsEmptyWithOneLogLineAndCreatesNothing) {
  const fs::path dir = freshDir("missing");
  const fs::path file = dir / "sub" / "store.dat";
  LogCapture log;
  KeyValueStore store(file);
  EXPECT_EQ(store.get("anything"), "");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
  EXPECT_FALSE(fs::exists(dir / "sub"));
  // The first flush creates the folder.
  store.set("a", "b");
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(KeyValueStore(file).get("a"), "b");
}

// One way to spoil a store: apply takes the bytes of a good file and returns the damaged ones. It
// is a plain function pointer, so the lambdas in the table can't capture anything.
struct Damage {
  const char* name;
  std::string (*apply)(const std::string& good);
};

const Damage kDamages[] = {
    {"empty file", [](const std::string&) { return std::string(); }},
    {"three bytes", [](const std::string& g) { return g.substr(0, 3); }},
    {"header minus one", [](const std::string& g) { return g.substr(0, 23); }},
    {"header only", [](const std::string& g) { return g.substr(0, 24); }},
    {"half", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
    {"last byte cut", [](const std::string& g) { return g.substr(0, g.size() - 1); }},
    {"one byte appended", [](const std::string& g) { return g + "x"; }},
    {"payload byte flipped",
     [](const std::string& g) {
       std::string b = g;
       // The file keeps its size and its header, so only a check of the payload's content can
       // notice this.
       b[b.size() - 5] ^= 0x20;
       return b;
     }},
    {"wrong magic",
     [](const std::string& g) {
       std::string b = g;
       b[0] = 'X';
       return b;
     }},
    // No build wrote format 0; a newer format is no damage (StoreEdgeTest).
    {"version no build wrote",
     [](const std::string& g) {
       std::string b = g;
       b[4] = 0;
       return b;
     }},
    {"count too large",
     [](const std::string& g) {
       std::string b = g;
       // The header now announces one entry more than the payload holds.
       b[8] = static_cast<char>(b[8] + 1);
       return b;
     }},
    {"text file", [](const std::string&) { return std::string("gold=12\nkills=3\n"); }},
    {"zeros", [](const std::string& g) { return std::string(g.size(), '\0'); }},
};

// A first start, in a data folder that exists or not yet: nothing is damaged,
// nothing is said to be, and the first flush keeps no damaged copy.
TEST(KeyValueStore, AFirstStartIsNotTakenForADamagedStore) {
  // With an empty sub the file lies directly in the existing folder; with "sub" its parent is
  // still missing and the flush has to create it.
  for (const char* sub : {"", "sub"}) {
    const fs::path dir = freshDir(std::string("first-start") + sub);
    fs::create_directories(dir);
    const fs::path file = dir / sub / "store.dat";
    LogCapture log;
    KeyValueStore store(file);
    ASSERT_EQ(log.lines.size(), 1u) << sub;
    EXPECT_NE(log.lines[0].find("no store at " + file.string()), std::string::npos) << log.lines[0];
    EXPECT_EQ(log.lines[0].find("unreadable"), std::string::npos) << log.lines[0];
    store.set("gold", "65");
    ASSERT_TRUE(store.flush()) << sub;
    EXPECT_FALSE(fs::exists(file.string() + ".damaged")) << sub;
    for (const std::string& line : log.lines) EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
  }
}

TEST(KeyValueStore, DamagedFileLoadsEmptyIsLeftAloneAndKeptAsideAtTheNextFlush) {
  std::map<std::string, std::string> entries{{"1", "version1"}, {"2", "gold value"}, {"5", "kills"}};
  const std::string good = KeyValueStore::encode(entries);
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    const fs::path file = freshDir(d.name) / "store.dat";
    const std::string bad = d.apply(good);
    writeRaw(file, bad);
    // Made anew for each damage, so the count of one line below covers this load alone.
    LogCapture log;
    {
      KeyValueStore store(file);
      EXPECT_EQ(store.get("1"), "");
      EXPECT_EQ(store.get("2"), "");
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
      store.set("1", "fresh");
      EXPECT_EQ(engine::readFile(file), bad) << "load and set must not touch the file";

      ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(engine::readFile(fs::path(file.string() + ".damaged")), bad);
    KeyValueStore reloaded(file);
    EXPECT_EQ(reloaded.get("1"), "fresh");
    // Key 2 was in the good bytes but never set again, so finding it here would mean that damaged
    // data had leaked into the new file.
    EXPECT_EQ(reloaded.get("2"), "");
  }
}

TEST(KeyValueStore, EveryFlippedBitOfAStoreFileIsDetected) {
  const std::string good = KeyValueStore::encode({{"gold", "g250"}, {"inventory", "<Inventory/>"}});
  std::map<std::string, std::string> out;
  // This also fills out, so the empty check after the first failed decode shows that decode clears
  // old entries.
  ASSERT_TRUE(KeyValueStore::decode(good, out, nullptr));
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string bad = good;
      // For example 'g' (0x67) with bit 5 flipped becomes 'G' (0x47).
      bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
      std::string error;
      EXPECT_FALSE(KeyValueStore::decode(bad, out, &error)) << "byte " << i << " bit " << bit;
      EXPECT_TRUE(out.empty());
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(KeyValueStore, FailedFlushReturnsFalseLogsAndKeepsTheEntries) {
  const fs::path dir = freshDir("fail");
  // A regular file stands where the parent folder should be, so the folder can't be created, even
  // by root.
  writeRaw(dir / "not-a-folder", "x");
  const fs::path file = dir / "not-a-folder" / "store.dat";
  KeyValueStore store(file);
  store.set("gold", "7");
  // Starts after the constructor, which logs a line of its own, so only the flush is counted.
  LogCapture log;
  EXPECT_FALSE(store.flush());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("flush failed"), std::string::npos) << log.lines[0];
  EXPECT_EQ(store.get("gold"), "7");
}

TEST(KeyValueStore, UnreadableFileLoadsEmptyWithOneLogLine) {
  // A folder where the file should be cannot be read, not even by root.
  const fs::path file = freshDir("unreadable") / "store.dat";
  fs::create_directories(file / "inside");
  LogCapture log;
  KeyValueStore store(file);
  EXPECT_EQ(store.get("a"), "");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
  EXPECT_TRUE(fs::is_directory(file / "inside"));
}

TEST(KeyValueStore, AFileWithoutReadPermissionIsMovedAsideNotOverwritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const fs::path file = freshDir("noperm") / "store.dat";
  const std::string bytes = KeyValueStore::encode({{"gold", "g900"}});
  writeRaw(file, bytes);
  // Takes away reading but not renaming, which depends on the folder's permissions, so the flush
  // can still move the file aside.
  fs::permissions(file, fs::perms::none);
  KeyValueStore store(file);
  EXPECT_EQ(store.get("gold"), "");
  store.set("gold", "g1");
  ASSERT_TRUE(store.flush());
  const fs::path aside(file.string() + ".damaged");
  // The moved file kept its empty permissions and must be made readable before its bytes can be
  // compared.
  fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(engine::readFile(aside), bytes);
  EXPECT_EQ(KeyValueStore(file).get("gold"), "g1");
}

TEST(KeyValueStore, SharedStoreLivesInTheDataFolder) {
  const fs::path dir = freshDir("shared");
  engine::paths::setDataDir(dir);
  EXPECT_EQ(KeyValueStore::shared().path(), dir / "store.dat");
  KeyValueStore::shared().set("k", "v");
  ASSERT_TRUE(KeyValueStore::shared().flush());
  EXPECT_EQ(KeyValueStore(dir / "store.dat").get("k"), "v");
}

}  // namespace

TEST(KeyValueStore, TheFlushListenerHearsEverySuccessfulFlushAndNoFailedOne) {
  // The web page copies the file into the browser's storage from here.
  const fs::path dir = freshDir("listener");
  int heard = 0;
  fs::path fileSeen;
  KeyValueStore good(dir / "store.dat");
  // The listener belongs to the class, not to one store, so a call from the failing store below
  // would be counted too. It holds references to this test's locals and must be removed before
  // they go away.
  KeyValueStore::setFlushListener([&] {
    ++heard;
    if (fs::exists(dir / "store.dat")) fileSeen = dir / "store.dat";  // written before the call
  });
  good.set("gold", "1");
  EXPECT_TRUE(good.flush());
  // Nothing changed since the last flush, yet this one counts as well.
  EXPECT_TRUE(good.flush());
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(fileSeen, dir / "store.dat");

  writeRaw(dir / "not-a-folder", "x");
  KeyValueStore bad(dir / "not-a-folder" / "store.dat");
  bad.set("gold", "2");
  {
    LogCapture quiet;
    EXPECT_FALSE(bad.flush());
  }
  EXPECT_EQ(heard, 2);

  // An empty function removes the listener; the flush after it still succeeds and the count stays
  // at 2.
  KeyValueStore::setFlushListener({});
  EXPECT_TRUE(good.flush());
  EXPECT_EQ(heard, 2);
}
