// The five consumables: their table, look-up by exact name and creation.
#include <gtest/gtest.h>

#include <memory>

#include "game/inventory/ItemRecovery.h"
#include "game/inventory/PlayerItem.h"

namespace {

// Checks the item table both ways: each row is looked up by name and by type, then an item is
// created and its fields are compared with the same values. The rows are the parameters of one
// test, so another item is covered by adding a row. Names and types outside the table must give
// kNoItem, null, "error" or a price of zero.
struct ItemRow {
  PlayerItem::Type type;
  const char* name;
  const char* icon;
  int price;
  int amount;
};

class ItemTable : public ::testing::TestWithParam<ItemRow> {};

TEST_P(ItemTable, CreatesARecoveryWithItsValuesAndFindsItByName) {
  const ItemRow& row = GetParam();
  EXPECT_EQ(PlayerItem::getType(row.name), row.type);
  EXPECT_EQ(PlayerItem::getName(row.type), row.name);
  EXPECT_EQ(PlayerItem::getIconName(row.type), row.icon);
  EXPECT_EQ(PlayerItem::getPrice(row.type), row.price);

  // create() hands over a raw pointer, which the test owns from here on; the amount is read
  // through ItemRecovery, hence the cast below.
  std::unique_ptr<PlayerItem> item(PlayerItem::create(row.type));
  ASSERT_TRUE(item);
  auto* recovery = dynamic_cast<ItemRecovery*>(item.get());
  ASSERT_NE(recovery, nullptr);
  EXPECT_EQ(item->type, row.type);
  EXPECT_EQ(item->name, row.name);
  EXPECT_EQ(item->iconName, row.icon);
  EXPECT_EQ(item->price, row.price);
  EXPECT_EQ(item->description, PlayerItem::getDescription(row.type));
  EXPECT_EQ(recovery->amount, row.amount);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ItemTable,
    ::testing::Values(
        ItemRow{PlayerItem::MedKit, "MedKit", "GUI/Items/MedKit.png", 150, 100},
        ItemRow{PlayerItem::ColdSoftDrink, "Cold Soft Drink", "GUI/Items/BlueCan.png", 5, 5},
        ItemRow{PlayerItem::CoffeeMaltSoda, "Coffee Malt Soda", "GUI/Items/YellowCan.png", 50, 7},
        ItemRow{PlayerItem::FrizzyEnergyPop, "Frizzy Energy Pop", "GUI/Items/RedCan.png", 1000, 10},
        ItemRow{PlayerItem::SchoolBurger, "School Burger", "GUI/Items/Burger.png", 30, 25}));

TEST(PlayerItem, DescriptionsAreShownAsTheyStand) {
  EXPECT_EQ(PlayerItem::getDescription(PlayerItem::MedKit), "Use to heal all your wounds.");
  EXPECT_EQ(PlayerItem::getDescription(PlayerItem::FrizzyEnergyPop),
            "Drink to increase speed and heal some life. The effect lasts for all night long!");
}

TEST(PlayerItem, UnknownNamesAndTypesAreNoItem) {
  // The near misses differ only in case or by a trailing space, so the look-up must neither fold
  // case nor trim.
  for (const char* name : {"school burger", "School Burger ", "", "Sword", "MEDKIT"})
    EXPECT_EQ(PlayerItem::getType(name), PlayerItem::kNoItem) << name;
  // Pinned because the loop's first value, 5, is then kNoItem itself; -1 and 42 are plain
  // out-of-range values.
  EXPECT_EQ(static_cast<int>(PlayerItem::kNoItem), 5);
  for (int value : {5, -1, 42}) {
    const auto type = static_cast<PlayerItem::Type>(value);
    EXPECT_EQ(PlayerItem::create(type), nullptr);
    EXPECT_EQ(PlayerItem::getName(type), "error");
    EXPECT_EQ(PlayerItem::getIconName(type), "error");
    EXPECT_EQ(PlayerItem::getDescription(type), "error");
    EXPECT_EQ(PlayerItem::getPrice(type), 0);
  }
}

}  // namespace
