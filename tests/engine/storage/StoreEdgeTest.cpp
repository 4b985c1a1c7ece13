// The store's rarer files: a previous generation that is itself damaged, a
// store written by a newer build, numbered copies near their limit, and a
// store file that is a symbolic link.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "StoreTestSupport.h"
#include "engine/base/FileUtil.h"
#include "engine/storage/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;
using engine::KeyValueStore;
using storage_test::freshDir;
using storage_test::LogCapture;

void writeRaw(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  return fs::path(file.string() + suffix);
}

// A whole store whose header names another format version.
std::string storeOfVersion(std::uint32_t version, const std::map<std::string, std::string>& entries) {
  std::string bytes = KeyValueStore::encode(entries);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((version >> (8 * i)) & 0xff);
  return bytes;
}

// However the current file is lost, a damaged previous generation is moved
// aside like any damaged file before a later flush writes a new one there.
TEST(StoreEdge, ADamagedPreviousGenerationIsKeptAsideWhenTheCurrentFileIsLostToo) {
  const std::string badPrev = "a previous generation that is not a store";
  struct Case {
    const char* name;
    bool currentExists;
  };
  for (const Case& c : {Case{"current missing", false}, Case{"current damaged", true}}) {
    SCOPED_TRACE(c.name);
    const fs::path file = freshDir(c.name) / "store.dat";
    writeRaw(withSuffix(file, ".prev"), badPrev);
    if (c.currentExists) writeRaw(file, "a current file that is not a store either");
    LogCapture log;
    {
      KeyValueStore store(file);
      EXPECT_EQ(store.get("2"), "");
      for (int round = 1; round <= 3; ++round) {
        store.set("2", "gold " + std::to_string(round));
        ASSERT_TRUE(store.flush()) << round;
      }
    }
    EXPECT_EQ(engine::readFile(withSuffix(file, ".prev.damaged")), badPrev);
    EXPECT_EQ(KeyValueStore(file).get("2"), "gold 3");
    EXPECT_EQ(KeyValueStore(withSuffix(file, ".prev")).get("2"), "gold 2");
  }
}

// A newer build's store is neither read nor written over, nor rolled back
// to a readable previous generation; the reason is one line.
TEST(StoreEdge, AStoreWrittenByANewerBuildIsRefusedAndLeftUntouched) {
  const fs::path dir = freshDir("newer");
  const fs::path file = dir / "store.dat";
  const std::string newer = storeOfVersion(2, {{"2", "gold 500"}});
  const std::string older = KeyValueStore::encode({{"2", "gold 111"}});
  struct Case {
    const char* name;
    bool newerIsPrev;  // else the current file is the newer one
  };
  for (const Case& c : {Case{"newer current, older prev", false}, Case{"missing current, newer prev", true}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.newerIsPrev) {
      writeRaw(withSuffix(file, ".prev"), newer);
    } else {
      writeRaw(file, newer);
      writeRaw(withSuffix(file, ".prev"), older);
    }
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_NE(store.refusal().find("this data was written by a newer Morvalen"), std::string::npos)
        << store.refusal();
    EXPECT_EQ(store.refusal().find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(store.get("2"), "") << "neither the newer data nor an older generation is played";
    store.set("2", "gold 1");
    EXPECT_FALSE(store.flush());
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    if (c.newerIsPrev) {
      EXPECT_EQ(names, (std::set<std::string>{"store.dat.prev"}));
      EXPECT_EQ(engine::readFile(withSuffix(file, ".prev")), newer);
    } else {
      EXPECT_EQ(names, (std::set<std::string>{"store.dat", "store.dat.prev"}));
      EXPECT_EQ(engine::readFile(file), newer);
      EXPECT_EQ(engine::readFile(withSuffix(file, ".prev")), older);
    }
  }
  // The build's own format is no refusal.
  fs::remove_all(dir);
  fs::create_directories(dir);
  writeRaw(file, KeyValueStore::encode({{"2", "gold 3"}}));
  EXPECT_EQ(KeyValueStore(file).refusal(), "");
}

// A copy numbered at the top of the range does not make later copies take
// the same name: every damaged file keeps its own copy.
TEST(StoreEdge, ACopyNumberedAtTheTopOfTheRangeIsNeverWrittenOver) {
  const fs::path dir = freshDir("top");
  const fs::path file = dir / "store.dat";
  writeRaw(withSuffix(file, ".damaged.999999999"), "planted copy");
  LogCapture log;
  for (int i = 1; i <= 3; ++i) {
    writeRaw(file, "damaged #" + std::to_string(i));
    KeyValueStore store(file);
    store.set("k", "v");
    ASSERT_TRUE(store.flush()) << i;
  }
  std::multiset<std::string> contents;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("store.dat.damaged", 0) == 0) contents.insert(*engine::readFile(e.path()));
  }
  EXPECT_EQ(contents,
            (std::multiset<std::string>{"planted copy", "damaged #1", "damaged #2", "damaged #3"}));
}

// A store file the player made a link (to keep it on another disk) stays a
// link: the new contents go to its target.
TEST(StoreEdge, AStoreThatIsALinkIsWrittenThroughTheLink) {
  struct Case {
    const char* name;
    bool targetExists;
    bool relative;
  };
  for (const Case& c : {Case{"link to a store", true, false}, Case{"relative link", true, true},
                        Case{"link to no file yet", false, false}}) {
    SCOPED_TRACE(c.name);
    const fs::path dir = freshDir(c.name);
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path file = dir / "store.dat";
    const fs::path target = elsewhere / "real.dat";
    if (c.targetExists) writeRaw(target, KeyValueStore::encode({{"2", "gold 5"}}));
    fs::create_symlink(c.relative ? fs::path("elsewhere") / target.filename() : target, file);
    {
      KeyValueStore store(file);
      EXPECT_EQ(store.get("2"), c.targetExists ? "gold 5" : "");
      store.set("2", "gold 9");
      ASSERT_TRUE(store.flush());
      store.set("2", "gold 10");
      ASSERT_TRUE(store.flush());
    }
    EXPECT_TRUE(fs::is_symlink(file)) << "the link is not replaced by a file";
    EXPECT_EQ(KeyValueStore(target).get("2"), "gold 10");
    EXPECT_EQ(KeyValueStore(file).get("2"), "gold 10");
  }
}

}  // namespace
