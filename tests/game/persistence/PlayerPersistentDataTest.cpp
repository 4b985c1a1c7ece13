// The game's entries over a real key-value store file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/persistence/SaveKey.h"
#include "game/persistence/StoredForm.h"

namespace {

namespace fs = std::filesystem;
const vexlo::XxteaKey kKey = *vexlo::saveKeyFromText("0123456789abcdef");

// Stands in for the player's inventory: items made by name through static
// getType/create, as the item class of the actors does.
struct TestItem {
  // The order has to match the two name tables below, since getType casts a table index to Type
  // and create uses the Type as an index. None comes right after the last item, so it is both the
  // mark for an unknown name and the upper bound.
  enum Type { MedKit, ColdSoftDrink, CoffeeMaltSoda, FrizzyEnergyPop, SchoolBurger, None };
  std::string name;
  static Type getType(const std::string& name) {
    static const char* const names[] = {"MedKit", "Cold Soft Drink", "Coffee Malt Soda", "Frizzy Energy Pop",
                                        "School Burger"};
    for (int i = 0; i < 5; ++i)
      if (name == names[i]) return static_cast<Type>(i);
    return None;
  }
  static TestItem* create(Type type) {
    static const char* const names[] = {"MedKit", "Cold Soft Drink", "Coffee Malt Soda", "Frizzy Energy Pop",
                                        "School Burger"};
    // Checked before the table is read, as None would index one past its end.
    if (type < MedKit || type >= None) return nullptr;
    // The caller owns the new item; the tests hand it straight to a unique_ptr in the bag or
    // locker.
    return new TestItem{names[type]};
  }
};
struct TestInventory {
  std::vector<std::unique_ptr<TestItem>> bag;
  std::vector<std::unique_ptr<TestItem>> locker;
  std::vector<std::string> bagNames() const {
    std::vector<std::string> n;
    for (auto& i : bag) n.push_back(i->name);
    return n;
  }
  std::vector<std::string> lockerNames() const {
    std::vector<std::string> n;
    for (auto& i : locker) n.push_back(i->name);
    return n;
  }
};

// The same, with a factory that hands out unique pointers.
struct OwnedItem {
  std::string name;
  // The type is a plain int here and 5 stands for an unknown name, for which create returns an
  // empty pointer. Code that fills an inventory can therefore not count on an enum or on raw
  // pointers.
  static int getType(const std::string& name) { return name == "MedKit" ? 0 : 5; }
  static std::unique_ptr<OwnedItem> create(int type) {
    return type == 0 ? std::make_unique<OwnedItem>(OwnedItem{"MedKit"}) : nullptr;
  }
};
struct OwnedInventory {
  std::vector<std::unique_ptr<OwnedItem>> bag;
  std::vector<std::unique_ptr<OwnedItem>> locker;
};

class PersistentDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Swallows log output, as many tests store damaged entries on purpose. TearDown passes an
    // empty sink so that this one doesn't stay behind.
    engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
    // Named after the running test, so two tests don't share a store. It is removed before it is
    // created, because a run that was cut short may have left files in it.
    dir_ = fs::temp_directory_path() /
           ("morvalen-persistence-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    reopen();
  }
  void TearDown() override {
    // data_ was built on a reference to the store, so it has to go before the store does.
    data_.reset();
    store_.reset();
    fs::remove_all(dir_);
    engine::setLogSink({});
  }
  // A fresh store object over the same file, as a new launch sees it.
  void reopen() {
    // Both old objects are dropped, data_ first, before the file is read again, so nothing held in
    // memory can pass for something that was saved. setupIndexes() comes before any entry is used,
    // as the entries are addressed by name and stored under other keys.
    data_.reset();
    store_ = std::make_unique<engine::KeyValueStore>(dir_ / "store.dat");
    data_ = std::make_unique<PlayerPersistentData_Morvalen>(*store_, kKey);
    data_->setupIndexes();
  }
  // Writes under the raw storage key, past the data object and the checks it makes, so a test can
  // plant any text while the stored form itself stays valid.
  void storePlain(const std::string& storageKey, const std::string& plain) {
    store_->set(storageKey, vexlo::toStoredForm(plain, kKey));
  }

  fs::path dir_;
  std::unique_ptr<engine::KeyValueStore> store_;
  std::unique_ptr<PlayerPersistentData_Morvalen> data_;
};

TEST_F(PersistentDataTest, AbsentEntriesReadEmptyAndAsZero) {
  EXPECT_EQ(data_->getData("gold"), "");
  EXPECT_EQ(data_->getData("no such entry"), "");
  data_->loadPersistentData();
  EXPECT_EQ(data_->gold, 0);
  EXPECT_EQ(data_->deathDisks, 0);
  EXPECT_EQ(data_->getKillRecord(), 0);
}

TEST_F(PersistentDataTest, EntriesGoUnderTheirStorageKeysInStoredForm) {
  data_->putData("version", "version1");
  data_->putData("gold", "g5");
  EXPECT_EQ(store_->get("1"), vexlo::toStoredForm("version1", kKey));
  EXPECT_EQ(store_->get("2"), "ZzUAAA==");
  // An empty value is stored as an empty string, with no stored form around it.
  data_->putData("inventory", "");
  EXPECT_EQ(store_->get("4"), "");
  EXPECT_EQ(data_->getData("version"), "version1");
}

TEST_F(PersistentDataTest, GoldAndDeathDisksSurviveACommitAndARelaunch) {
  // Includes both ends of the range. The 0 comes after 1000, so a commit that skipped zero would
  // leave the old amount and be noticed.
  for (const int gold : {250, 1000, 0, 2147483647}) {
    data_->gold = gold;
    data_->deathDisks = 3;
    ASSERT_TRUE(data_->commitAllPersistentData());
    reopen();
    data_->loadPersistentData();
    EXPECT_EQ(data_->gold, gold);
    EXPECT_EQ(data_->deathDisks, 3);
  }
}

// XXTEA works on at least two 32-bit words. "g250" is four bytes and fills just one, while "g1000"
// has five and needs a second, so only the longer text can be enciphered.
TEST_F(PersistentDataTest, GoldOf250IsStoredPlainAndOf1000Enciphered) {
  data_->gold = 250;
  data_->commitAllPersistentData();
  EXPECT_EQ(store_->get("2"), "ZzI1MA==");
  data_->gold = 1000;
  data_->commitAllPersistentData();
  EXPECT_EQ(store_->get("2"), "Pz6uyN7n8wk=");
  EXPECT_EQ(data_->getData("gold"), "g1000");
}

// The strict reading itself: sign and digits within the int range, else 0.
TEST_F(PersistentDataTest, NumbersAreReadStrictly) {
  const std::pair<const char*, int> numbers[] = {
      {"", 0},       {"x7", 0},          {"7", 7},        {"-3", -3},          {"+4", 4},
      {" 5", 0},     {"5 ", 0},          {"1e3", 0},      {"0x10", 0},         {"2147483648", 0},
      {"12.5", 0},   {"-", 0},           {"99", 99},      {"-2147483648", -2147483648},
  };
  // A number one past the int range gives 0 here. Loading an entry treats the same digits
  // differently and clamps them, as the next test shows.
  for (const auto& [text, expected] : numbers)
    EXPECT_EQ(PlayerPersistentData_Morvalen::readStoredNumber(text), expected) << text;
  // Loading skips the prefix without comparing it.
  storePlain("3", "XY12");
  storePlain("2", "x99");
  data_->loadPersistentData();
  EXPECT_EQ(data_->deathDisks, 12);
  EXPECT_EQ(data_->gold, 99);
}

// Stored counts out of their range are clamped, what is no number reads as
// 0; each repair is written back (not flushed) and named in one log line.
TEST_F(PersistentDataTest, StoredCountsAreRepairedIntoTheirRangeWithOneLogLine) {
  struct Case {
    const char* gold;
    const char* disks;
    const char* record;
    int goldRead, disksRead, recordRead;
    std::vector<std::string> named;  // in the log line; none when nothing was repaired
  };
  // Digits past the int range become 2147483647, negative numbers become 0, and text that isn't a
  // number becomes 0. The row with the escape byte checks that the log shows it spelled out as
  // \x1b, so a stored value can't send control codes to a terminal.
  const Case cases[] = {
      {"g2147483648", "dd3", "k7", 2147483647, 3, 7, {"gold \"g2147483648\" as 2147483647"}},
      {"gABC", "dd-1", "k7", 0, 0, 7, {"gold \"gABC\" as 0", "death disks \"dd-1\" as 0"}},
      {"g99999999999999999999", "dd", "k-4", 2147483647, 0, 0,
       {"gold \"g99999999999999999999\" as 2147483647", "death disks \"dd\" as 0", "kill record \"k-4\" as 0"}},
      {"g-12", "dd2147483648", "k1\x1b[2J", 0, 2147483647, 0,
       {"gold \"g-12\" as 0", "kill record \"k1\\x1b[2J\" as 0"}},
      {"g250", "dd2", "k9", 250, 2, 9, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    storePlain("2", c.gold);
    storePlain("3", c.disks);
    storePlain("5", c.record);
    std::vector<std::string> lines;
    // The sink refers to lines, which lives for this round only, so it is replaced below before
    // the round ends.
    engine::setLogSink([&](engine::LogLevel, std::string_view, std::string_view line) { lines.emplace_back(line); });
    data_->loadPersistentData();
    EXPECT_EQ(data_->gold, c.goldRead);
    EXPECT_EQ(data_->deathDisks, c.disksRead);
    EXPECT_EQ(data_->getKillRecord(), c.recordRead);
    // Once: the repaired entries read cleanly from now on.
    data_->loadPersistentData();
    engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
    if (c.named.empty()) {
      // The text after << is evaluated only when the check fails, so front() is not called on the
      // empty vector.
      EXPECT_TRUE(lines.empty()) << lines.front();
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    for (const std::string& named : c.named) EXPECT_NE(lines[0].find(named), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find('\x1b'), std::string::npos) << "stored bytes only as safe text";
    EXPECT_EQ(data_->getData("gold"), "g" + std::to_string(c.goldRead));
  }
}

// Gold at the top of its range stays there: a coin more saturates.
TEST_F(PersistentDataTest, AddingToACountSaturatesAtItsRange) {
  // 2147483640 + 100 doesn't fit an int, so the sum stops at the top instead of wrapping round.
  // Below, 5 - 7 would be -2 and stops at 0.
  EXPECT_EQ(PlayerPersistentData_Morvalen::addToCount(2147483647, 1), 2147483647);
  EXPECT_EQ(PlayerPersistentData_Morvalen::addToCount(2147483640, 100), 2147483647);
  EXPECT_EQ(PlayerPersistentData_Morvalen::addToCount(5, 7), 12);
  EXPECT_EQ(PlayerPersistentData_Morvalen::addToCount(5, -7), 0);
}

// Only a strictly larger number replaces the record, so an equal one returns false. The new record
// can be read from its entry right away, with no commit in between.
TEST_F(PersistentDataTest, KillRecordOnlyGrows) {
  EXPECT_TRUE(data_->setNewZombieKillRecord(10));
  EXPECT_EQ(data_->getKillRecord(), 10);
  EXPECT_FALSE(data_->setNewZombieKillRecord(10));
  EXPECT_FALSE(data_->setNewZombieKillRecord(3));
  EXPECT_EQ(data_->getData("killRecord"), "k10");
  EXPECT_TRUE(data_->setNewZombieKillRecord(11));
  EXPECT_EQ(data_->getData("killRecord"), "k11");
  EXPECT_EQ(store_->get("5"), "azExAA==");
  EXPECT_FALSE(data_->setNewZombieKillRecord(0));  // no record yet reads as 0, which 0 does not beat
}

TEST_F(PersistentDataTest, KillRecordIsReadFromTheStoreEveryTime) {
  storePlain("5", "k42");
  EXPECT_EQ(data_->getKillRecord(), 42);
  // A bare prefix and one followed by letters both read as 0, so afterwards a single kill is a new
  // record.
  storePlain("5", "k");
  EXPECT_EQ(data_->getKillRecord(), 0);
  storePlain("5", "kbad");
  EXPECT_EQ(data_->getKillRecord(), 0);
  EXPECT_TRUE(data_->setNewZombieKillRecord(1));
}

TEST_F(PersistentDataTest, InventoryIsStoredAsACompactDocument) {
  TestInventory inventory;
  inventory.bag.emplace_back(TestItem::create(TestItem::MedKit));
  inventory.locker.emplace_back(TestItem::create(TestItem::SchoolBurger));
  data_->savePlayerInventory(inventory);
  EXPECT_EQ(
      data_->getData("inventory"),
      "<Inventory><Items><Item>MedKit</Item></Items><ItemsLocker><Item>School Burger</Item></ItemsLocker>"
      "</Inventory>");
  TestInventory empty;
  data_->savePlayerInventory(empty);
  // Both elements are written even when there is nothing in them, so an empty inventory differs
  // from an entry that was never stored.
  EXPECT_EQ(data_->getData("inventory"), "<Inventory><Items/><ItemsLocker/></Inventory>");
}

TEST_F(PersistentDataTest, InventoryRoundTripsInOrder) {
  TestInventory inventory;
  for (auto t : {TestItem::SchoolBurger, TestItem::MedKit, TestItem::FrizzyEnergyPop})
    inventory.bag.emplace_back(TestItem::create(t));
  // The same drink twice with another between them, so that sorting the items or dropping
  // duplicates would show.
  for (auto t : {TestItem::ColdSoftDrink, TestItem::CoffeeMaltSoda, TestItem::ColdSoftDrink})
    inventory.locker.emplace_back(TestItem::create(t));
  data_->savePlayerInventory(inventory);
  // Writes the store to its file, which is what reopen() reads.
  ASSERT_TRUE(data_->flush());
  reopen();
  TestInventory loaded;
  loaded.bag.emplace_back(TestItem::create(TestItem::MedKit));  // emptied first
  data_->fillPlayerInventory(loaded);
  EXPECT_EQ(loaded.bagNames(), inventory.bagNames());
  EXPECT_EQ(loaded.lockerNames(), inventory.lockerNames());
}

TEST_F(PersistentDataTest, InventoryFactoriesMayHandOutUniquePointers) {
  storePlain("4",
             "<Inventory><Items><Item>MedKit</Item><Item>School Burger</Item></Items>"
             "<ItemsLocker><Item>MedKit</Item></ItemsLocker></Inventory>");
  OwnedInventory inventory;
  data_->fillPlayerInventory(inventory);
  // OwnedItem doesn't know "School Burger", so its create returns an empty pointer. The size of 1
  // shows that such an item is left out and not stored as a null entry.
  ASSERT_EQ(inventory.bag.size(), 1u);
  EXPECT_EQ(inventory.bag[0]->name, "MedKit");
  EXPECT_EQ(inventory.locker.size(), 1u);
}

TEST_F(PersistentDataTest, InventoryReadingSkipsWhatIsNoItem) {
  // Names must match exactly, so "Banana", "medkit" and the empty element are passed over while
  // the items after them still load. Without an Items element the bag stays empty, and a root with
  // another name gives nothing.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"<Inventory><Items><Item>MedKit</Item><Item>Banana</Item><Item>medkit</Item><Item/>"
       "<Item>School Burger</Item></Items></Inventory>",
       {"MedKit", "School Burger"}},
      // From the first Item on, following elements count whatever their name.
      {"<Inventory><Items><Thing>MedKit</Thing><Item>Cold Soft Drink</Item><Other>School Burger</Other>"
       "</Items></Inventory>",
       {"Cold Soft Drink", "School Burger"}},
      {"<Inventory><ItemsLocker><Item>MedKit</Item></ItemsLocker></Inventory>", {}},
      {"<Something><Items><Item>MedKit</Item></Items></Something>", {}},
  };
  for (const auto& [text, names] : cases) {
    storePlain("4", text);
    TestInventory inventory;
    data_->fillPlayerInventory(inventory);
    EXPECT_EQ(inventory.bagNames(), names) << text;
    EXPECT_EQ(data_->getData("inventory"), text);  // well-formed values are kept as they are
  }
}

TEST_F(PersistentDataTest, MalformedInventoryIsErasedAndReadsEmpty) {
  // An unclosed root, text without markup, tags that don't match, and leftovers after the root.
  // Unlike a well-formed document with unknown items, these are erased from the store, and the
  // item already in the locker is dropped as well.
  for (const char* text : {"<Inventory><Items><Item>MedKit</Item></Items>", "not xml at all", "<a></b>",
                           "<Inventory/><Inventory/>garbage<"}) {
    storePlain("4", text);
    TestInventory inventory;
    inventory.locker.emplace_back(TestItem::create(TestItem::MedKit));
    data_->fillPlayerInventory(inventory);
    EXPECT_TRUE(inventory.bag.empty()) << text;
    EXPECT_TRUE(inventory.locker.empty()) << text;
    EXPECT_EQ(store_->get("4"), "") << text;
  }
}

// A damaged entry reads as 0 or empty; every other entry stays readable.
TEST_F(PersistentDataTest, ADamagedEntryLosesNothingElse) {
  data_->gold = 1000;
  data_->deathDisks = 12;
  data_->commitAllPersistentData();
  data_->setNewZombieKillRecord(77);
  TestInventory inventory;
  inventory.bag.emplace_back(TestItem::create(TestItem::MedKit));
  data_->savePlayerInventory(inventory);

  // The kill record and the inventory were set after the commit, so they need this flush to be in
  // the file that reopen() reads.
  ASSERT_TRUE(data_->flush());
  reopen();

  // The two entries are damaged at different depths: gold fails at the Base64 step, while the
  // inventory decodes well and breaks off in the middle of its XML.
  store_->set("2", "@@not base64@@");
  store_->set("4", vexlo::toStoredForm("<Inventory><Items><Item>Med", kKey));
  data_->loadPersistentData();
  EXPECT_EQ(data_->gold, 0);
  EXPECT_EQ(data_->deathDisks, 12);
  EXPECT_EQ(data_->getKillRecord(), 77);
  TestInventory loaded;
  data_->fillPlayerInventory(loaded);
  EXPECT_TRUE(loaded.bag.empty());
  EXPECT_EQ(data_->getKillRecord(), 77);
  EXPECT_EQ(data_->getData("deathDisks"), "dd12");
}

TEST_F(PersistentDataTest, ADamagedStoreFileLoadsEmptyWithoutCrashing) {
  data_->gold = 250;
  data_->commitAllPersistentData();
  // Store and data are closed before the file is overwritten, so the damage is done to a file that
  // no open store object is using.
  data_.reset();
  store_.reset();
  {
    std::ofstream out(dir_ / "store.dat", std::ios::binary | std::ios::trunc);
    // The escape \x01 ends before the g, which is no hex digit, so the word after it stays whole.
    out << "MVKV\x01garbage";
  }
  reopen();
  data_->loadPersistentData();
  EXPECT_EQ(data_->gold, 0);
  data_->gold = 5;
  // A damaged file must not block saving: the commit has to succeed, and the next launch reads the
  // 5.
  EXPECT_TRUE(data_->commitAllPersistentData());
  reopen();
  data_->loadPersistentData();
  EXPECT_EQ(data_->gold, 5);
}

TEST_F(PersistentDataTest, AnotherKeyReadsGarbageAsZero) {
  // Long enough to be enciphered. A short amount such as 250 is stored plain and would read the
  // same under any key, so it could not show the difference.
  data_->gold = 123456;
  data_->commitAllPersistentData();
  // A second data object over the same store, differing only in its key, so the bytes it reads are
  // the ones written above.
  PlayerPersistentData_Morvalen other(*store_, *vexlo::saveKeyFromText("fedcba9876543210"));
  other.setupIndexes();
  other.loadPersistentData();
  EXPECT_EQ(other.gold, 0);
}

}  // namespace
