// The bag and the locker: filling, overflow with a notice, using an item,
// and the round trip through the stored inventory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "game/inventory/PlayerInventory.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/persistence/SaveKey.h"

namespace {

// Fills a bag of five with a locker behind it and checks which events each call sends. Added items
// go to the bag until it is full, then to the locker; using one tells its observers, removes it
// from the bag and reports a bag change. The last test saves both lists and reads them into
// another inventory. The fixture counts bag changes from the start, so tests that fill the bag
// first reset the counter before the call they measure.
std::vector<std::string> names(const std::vector<std::unique_ptr<PlayerItem>>& list) {
  std::vector<std::string> out;
  for (const auto& item : list) out.push_back(item->name);
  return out;
}

class InventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    inventory.init();
    tokens.push_back(inventory.onBagChanged.registerObserver([this] { ++bagChanges; }));
    tokens.push_back(
        inventory.onItemToLocker.registerObserver([this](std::string name) { toLocker.push_back(name); }));
  }
  PlayerInventory inventory;
  int bagChanges = 0;
  std::vector<std::string> toLocker;
  // Declared last, so the tokens are destroyed before the inventory and the members their
  // callbacks write to.
  std::vector<std::shared_ptr<void>> tokens;
};

TEST_F(InventoryTest, ASixthItemGoesToTheLockerWithItsName) {
  EXPECT_EQ(inventory.bagCapacity, 5);
  EXPECT_EQ(inventory.lockerCapacity, 40);
  for (int i = 0; i < 5; ++i) inventory.addItem(PlayerItem::create(PlayerItem::ColdSoftDrink));
  EXPECT_EQ(bagChanges, 5);
  // The bag already holds five, so this one goes to the locker: bagChanges stays at 5 and toLocker
  // gets one name.
  inventory.addItem(PlayerItem::create(PlayerItem::SchoolBurger));
  EXPECT_EQ(inventory.bag.size(), 5u);
  EXPECT_EQ(names(inventory.locker), std::vector<std::string>{"School Burger"});
  EXPECT_EQ(toLocker, std::vector<std::string>{"School Burger"});
  EXPECT_EQ(bagChanges, 5);
  inventory.addItem(nullptr);
  EXPECT_EQ(inventory.locker.size(), 1u);
}

TEST_F(InventoryTest, UsingAnItemTellsObserversFirstThenRemovesOnlyIt) {
  inventory.addItem(PlayerItem::create(PlayerItem::MedKit));
  inventory.addItem(PlayerItem::create(PlayerItem::SchoolBurger));
  inventory.addItem(PlayerItem::create(PlayerItem::ColdSoftDrink));
  // A borrowed pointer, good only until useItem() has removed the item: the bag owns it and
  // destroys it there.
  PlayerItem* burger = inventory.bag[1].get();
  std::string seen;
  auto token = inventory.onItemUsed.registerObserver([&](PlayerItem* item) {
    seen = item->name;  // still alive while observers run
    EXPECT_EQ(inventory.bag.size(), 3u);
  });
  bagChanges = 0;
  inventory.useItem(burger);
  EXPECT_EQ(seen, "School Burger");
  EXPECT_EQ(names(inventory.bag), (std::vector<std::string>{"MedKit", "Cold Soft Drink"}));
  EXPECT_EQ(bagChanges, 1);
}

TEST_F(InventoryTest, ItemsOutsideTheBagAreNotUsed) {
  for (int i = 0; i < 6; ++i) inventory.addItem(PlayerItem::create(PlayerItem::MedKit));
  int used = 0;
  auto token = inventory.onItemUsed.registerObserver([&](PlayerItem*) { ++used; });
  bagChanges = 0;
  // Using the locker's item would heal without ever spending it.
  inventory.useItem(inventory.locker[0].get());
  inventory.useItem(nullptr);
  EXPECT_EQ(used, 0);
  EXPECT_EQ(bagChanges, 0);
  EXPECT_EQ(inventory.locker.size(), 1u);
  EXPECT_EQ(inventory.bag.size(), 5u);
}

TEST_F(InventoryTest, StoredInventoryComesBackInTheSameOrder) {
  const auto dir = std::filesystem::path(MORVALEN_BUILD_DIR) / "test-data" / "actors-inventory";
  // Data left by an earlier run would otherwise be in the store the test opens.
  std::filesystem::remove_all(dir);
  engine::KeyValueStore store(dir / "store.dat");
  const auto key = vexlo::saveKeyFromText("0123456789abcdef");
  // Stops here when the text gives no key, because the next line dereferences it.
  ASSERT_TRUE(key);
  PlayerPersistentData_Morvalen stored(store, *key);
  stored.setupIndexes();

  inventory.addItem(PlayerItem::create(PlayerItem::SchoolBurger));
  inventory.addItem(PlayerItem::create(PlayerItem::MedKit));
  // Put in the locker directly: with two items in a bag of five, addItem() would have chosen the
  // bag.
  inventory.locker.emplace_back(PlayerItem::create(PlayerItem::FrizzyEnergyPop));
  stored.savePlayerInventory(inventory);

  PlayerInventory back;
  back.init();
  back.addItem(PlayerItem::create(PlayerItem::ColdSoftDrink));  // replaced by what was stored
  stored.fillPlayerInventory(back);
  EXPECT_EQ(names(back.bag), (std::vector<std::string>{"School Burger", "MedKit"}));
  EXPECT_EQ(names(back.locker), std::vector<std::string>{"Frizzy Energy Pop"});
  std::filesystem::remove_all(dir);
}

}  // namespace
