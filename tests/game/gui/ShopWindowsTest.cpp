// The vending machine and the locker: what they offer, the availability
// check, buying, the gold counter, the slot swaps, the back key as "Finish",
// and the message manager rebuilding the inventory from what they hand back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerInventory.h"
#include "game/inventory/PlayerItem.h"
#include "game/actors/player/PlayerSword.h"
#include "game/core/GameEngine.h"
#include "game/core/GameState.h"
#include "game/core/GameStateMachine.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/GuiMessageManager.h"
#include "game/gui/windows/GameGuiLocker.h"
#include "game/gui/windows/GameGuiSoda.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "tests/game/persistence/ScratchStore.h"

using namespace vexlo::plugin_Morvalen;
using vexlo::GameEngine;

namespace {

// Opens the vending machine or the locker through the message manager, works the window by its
// public methods, and checks the window's own lists first and the player's after closing. While a
// window is open, purchases and swaps change only its entries and its gold; finishing, by call or
// by back key, makes the manager rebuild the player's lists from them. bagChanged counts the
// notifications this causes. The references from openSoda and openLocker point to windows the
// manager holds, so they end with the manager update that follows the pop.
class ShopWindows : public ::testing::Test, protected ScratchStore {
 protected:
  void SetUp() override {
    openStore("morvalen-gui-shop");
    machine.addState(new vexlo::GameState("gameState"));
    machine.addState(new vexlo::GameState("messageState"));
    machine.changeState(machine.getStateByLabel("gameState"));
    player.init();
    manager.init(10);
    manager.stateMachine = &machine;
    manager.playerData = &player;
    // Needs the player's inventory to exist already, so it comes after player.init().
    bagChanges = player.inventory->onBagChanged.registerObserver([this] { ++bagChanged; });
  }
  void TearDown() override {
    closeStore();
  }
  // Creates a separate item on each pass; a count of 0 leaves the list as it is, which the case
  // table below uses.
  void give(std::vector<std::unique_ptr<PlayerItem>>& list, PlayerItem::Type type, int count = 1) {
    for (int i = 0; i < count; ++i) list.emplace_back(PlayerItem::create(type));
  }
  GameGuiSoda& openSoda(int gold) {
    // Set before the push, because the window takes its starting amount from the player.
    player.gold = gold;
    manager.pushSodaGui();
    auto* soda = dynamic_cast<GameGuiSoda*>(manager.front());
    // ASSERT_NE works only in functions returning void, so a helper that returns a window uses
    // EXPECT_NE.
    EXPECT_NE(soda, nullptr);
    return *soda;
  }
  GameGuiLocker& openLocker() {
    manager.pushLockerGui();
    auto* locker = dynamic_cast<GameGuiLocker*>(manager.front());
    EXPECT_NE(locker, nullptr);
    return *locker;
  }
  // Copies the names in list order, so order and duplicates count in the comparisons.
  static std::vector<std::string> names(const std::vector<std::unique_ptr<PlayerItem>>& list) {
    std::vector<std::string> out;
    for (const auto& item : list) out.push_back(item->name);
    return out;
  }

  vexlo::GameStateMachine machine;
  PlayerData player;
  GuiMessageManager manager;
  // Declared after the player, so the registration is released before the inventory it observes.
  std::shared_ptr<void> bagChanges;
  int bagChanged = 0;
};

TEST_F(ShopWindows, TheMachineSellsADrinkABurgerAndAMedKitAndStartsWithNothingSelected) {
  GameGuiSoda& soda = openSoda(40);
  ASSERT_EQ(soda.stock.size(), 3u);
  // The type is looked up from the name, so each row needs only name and price.
  const std::pair<const char*, int> expected[] = {
      {"Cold Soft Drink", 5}, {"School Burger", 30}, {"MedKit", 150}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(soda.stock[i]->name, expected[i].first);
    EXPECT_EQ(soda.stock[i]->price, expected[i].second);
    EXPECT_EQ(soda.stock[i]->iconName, PlayerItem::getIconName(PlayerItem::getType(expected[i].first)));
    // Stock entries are not marked new; that mark is for the entries a purchase adds.
    EXPECT_FALSE(soda.stock[i]->isNew);
  }
  EXPECT_EQ(soda.getSelected(), -1);
  EXPECT_FALSE(soda.isBuyEnabled());
  EXPECT_EQ(soda.getBuyButton()->color(), (engine::Color3B{150, 150, 150}));
  EXPECT_EQ(soda.getGoldText()->text(), "$40");
  // Two rows of four places: the three buttons sit in the top row.
  EXPECT_FLOAT_EQ(soda.getStockView()->innerContainerSize().height, 104.0f);
  EXPECT_FLOAT_EQ(soda.getStockButton(0)->position().y, 84.0f);
  EXPECT_FLOAT_EQ(soda.getStockButton(1)->position().x - soda.getStockButton(0)->position().x, 40.0f);
}

TEST_F(ShopWindows, TheAvailabilityCheckSaysWhyBuyIsOff) {
  struct Case {
    const char* what;
    int bag, locker, gold;
    const char* message;
    bool buy;
  };
  // Every row tries stock entry 0, priced 5. Five items fill the bag and 40 fill the locker. The
  // row with both full has 1000 gold, so only space can switch buying off; the last has room but 4
  // gold, one too few.
  const Case cases[] = {
      {"room and gold", 0, 0, 40, "", true},
      {"full bag, room in the locker", 5, 0, 40, "Add item to locker", true},
      {"full bag and full locker", 5, 40, 1000, "No space in inventory", false},
      {"too poor", 0, 0, 4, "Not enough gold", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one player, so what the previous row put in must go first or the counts would
    // add up.
    player.inventory->bag.clear();
    player.inventory->locker.clear();
    give(player.inventory->bag, PlayerItem::ColdSoftDrink, c.bag);
    give(player.inventory->locker, PlayerItem::ColdSoftDrink, c.locker);
    GameGuiSoda& soda = openSoda(c.gold);
    soda.selectStock(0);
    EXPECT_EQ(soda.getSelected(), 0);
    EXPECT_EQ(soda.getStockButton(0)->color(), (engine::Color3B{255, 186, 0}));
    EXPECT_EQ(soda.getDescription(), "Cold Soft Drink\nDrink to restore a bit of life.");
    EXPECT_EQ(soda.getMessage(), c.message);
    EXPECT_EQ(soda.isBuyEnabled(), c.buy);
    // Without the pop the old window would stay in front and the next openSoda would return it
    // instead of the new one.
    manager.popMessage();
    manager.update(0);
  }
}

TEST_F(ShopWindows, SelectingTwiceUnselectsAndAnotherEntryMovesTheSelection) {
  GameGuiSoda& soda = openSoda(200);
  soda.selectStock(1);
  soda.selectStock(2);
  EXPECT_EQ(soda.getSelected(), 2);
  // Moving the selection from 1 to 2 must also give the first button its plain colour back.
  EXPECT_EQ(soda.getStockButton(1)->color(), (engine::Color3B{255, 255, 255}));
  soda.selectStock(2);
  EXPECT_EQ(soda.getSelected(), -1);
  EXPECT_EQ(soda.getStockButton(2)->color(), (engine::Color3B{255, 255, 255}));
  EXPECT_EQ(soda.getDescription(), "");
  EXPECT_EQ(soda.getMessage(), "");
  EXPECT_FALSE(soda.isBuyEnabled());
}

TEST_F(ShopWindows, BuyingFillsTheBagThenTheLockerAndTheGoldTextCountsDownToTheNewAmount) {
  // Three of the five places are taken, so two drinks still fit; at 5 each the gold goes from 17
  // to 12 to 7.
  give(player.inventory->bag, PlayerItem::MedKit, 3);
  GameGuiSoda& soda = openSoda(17);
  soda.selectStock(0);
  soda.buy();
  soda.buy();
  // The bag is full now: the next one goes to the locker.
  EXPECT_EQ(soda.getMessage(), "Add item to locker");
  EXPECT_TRUE(soda.isBuyEnabled());
  EXPECT_EQ(soda.gold, 7);
  soda.buy();
  // Below the price at once, while the text still counts down.
  EXPECT_EQ(soda.gold, 2);
  // The check runs again after each purchase: 2 is below the price of 5, so the message changes
  // without a new selection.
  EXPECT_EQ(soda.getMessage(), "Not enough gold");
  EXPECT_FALSE(soda.isBuyEnabled());
  soda.buy();  // a tap that reaches it anyway buys nothing
  EXPECT_EQ(soda.gold, 2);
  EXPECT_EQ(soda.getSelected(), 0);  // purchases keep the selection
  // The shown amount moves only in update(), and none has run yet, so it still stands at the
  // opening 17.
  EXPECT_EQ(soda.getShownGold(), 17);
  ASSERT_EQ(soda.bag.size(), 5u);
  EXPECT_TRUE(soda.bag[3]->isNew);
  // A bought entry has no PlayerItem behind it yet; the real item appears when the inventory is
  // rebuilt on closing.
  EXPECT_EQ(soda.bag[3]->item, nullptr);
  ASSERT_EQ(soda.locker.size(), 1u);
  EXPECT_TRUE(soda.locker[0]->isNew);
  int updates = 0;
  // The limit of 100 turns a counter that never arrives into a failed check instead of an endless
  // loop.
  while (soda.getShownGold() != 2 && updates < 100) {
    soda.update(1.0f / 60);
    ++updates;
  }
  EXPECT_EQ(soda.getGoldText()->text(), "$2");
  // Further updates must not carry the counter below its target.
  for (int i = 0; i < 10; ++i) soda.update(1.0f / 60);
  EXPECT_EQ(soda.getShownGold(), 2);
}

TEST_F(ShopWindows, FinishingTheMachineRebuildsTheInventoryAndSavesTheGold) {
  // Four of five places are taken, so the first burger fits and the second overflows. At 30 each,
  // 70 gold becomes 40 and then 10.
  give(player.inventory->bag, PlayerItem::MedKit, 4);
  give(player.inventory->locker, PlayerItem::SchoolBurger);
  // Taken before the window opens, to tell the same object from an equal copy later.
  PlayerItem* firstMedKit = player.inventory->bag[0].get();
  GameGuiSoda& soda = openSoda(70);
  soda.selectStock(1);
  soda.buy();  // the bag's last place
  soda.buy();  // into the locker
  soda.finish();
  EXPECT_TRUE(manager.isEmpty());
  EXPECT_EQ(names(player.inventory->bag),
            (std::vector<std::string>{"MedKit", "MedKit", "MedKit", "MedKit", "School Burger"}));
  EXPECT_EQ(player.inventory->bag[0].get(), firstMedKit);  // the items that were there stay the same items
  EXPECT_EQ(names(player.inventory->locker), (std::vector<std::string>{"School Burger", "School Burger"}));
  EXPECT_EQ(player.gold, 10);
  EXPECT_EQ(stored->gold, 10);
  // Two purchases but one notification: observers hear of the rebuilt bag once, on finishing.
  EXPECT_EQ(bagChanged, 1);
  // Closing the last window saved the bag and the locker.
  EXPECT_EQ(stored->loadInventoryDocument().locker.size(), 2u);
}

TEST_F(ShopWindows, TheBackKeyActsAsFinishInBothWindowsAndKeepsTheChanges) {
  GameGuiSoda& soda = openSoda(5);
  soda.selectStock(0);
  soda.buy();
  // The key goes to the engine, not to the window; the test gives the window one update before it
  // expects the close.
  GameEngine::instance()->onBackKey();
  soda.update(1.0f / 60);
  EXPECT_TRUE(manager.isEmpty());
  // The popped window still exists here because the manager has not updated yet, so calling it
  // again is valid. A second hand-over would show as two drinks in the bag.
  soda.update(1.0f / 60);  // handed back once: the drink is not bought twice
  soda.finish();
  EXPECT_EQ(names(player.inventory->bag), std::vector<std::string>{"Cold Soft Drink"});
  EXPECT_EQ(player.gold, 0);
  // Ends the life of the vending machine window; the soda reference is not used below this point.
  manager.update(0);

  GameGuiLocker& locker = openLocker();
  locker.touchBagSlot(0);
  // The drink moves from bag slot 0 to locker slot 7. The slot number is not kept: on finishing,
  // the player's locker is a list of one.
  locker.touchLockerSlot(7);
  GameEngine::instance()->onBackKey();
  locker.update(1.0f / 60);
  EXPECT_TRUE(manager.isEmpty());
  EXPECT_TRUE(player.inventory->bag.empty());
  EXPECT_EQ(names(player.inventory->locker), std::vector<std::string>{"Cold Soft Drink"});
}

TEST_F(ShopWindows, TheLockerShowsEveryPlaceAndSwapsAcrossBothListsWithEmptySlots) {
  give(player.inventory->bag, PlayerItem::MedKit);
  give(player.inventory->bag, PlayerItem::ColdSoftDrink);
  give(player.inventory->bag, PlayerItem::SchoolBurger);
  give(player.inventory->locker, PlayerItem::CoffeeMaltSoda);
  GameGuiLocker& locker = openLocker();
  // The window's lists have one entry per place, with null for an empty one, so an index is a slot
  // number. The player's own lists hold just the items.
  ASSERT_EQ(locker.locker.size(), 40u);
  ASSERT_EQ(locker.bag.size(), 5u);
  EXPECT_TRUE(locker.getLockerIcon(0)->isVisible());
  EXPECT_FALSE(locker.getLockerIcon(1)->isVisible());
  EXPECT_FALSE(locker.getBagIcon(4)->isVisible());
  // The sword in hand is kept apart from the list of other swords, so that list is empty here.
  EXPECT_EQ(locker.swords.size(), 0u);
  ASSERT_TRUE(locker.sword);
  EXPECT_EQ(locker.sword->name, "Default Katana");

  // Tapping the selected slot again only unselects it.
  locker.touchBagSlot(1);
  EXPECT_EQ(locker.getSelectedBagSlot(), 1);
  EXPECT_EQ(locker.getBagSlot(1)->color(), (engine::Color3B{255, 186, 0}));
  locker.touchBagSlot(1);
  EXPECT_EQ(locker.getSelectedBagSlot(), -1);
  EXPECT_EQ(locker.getBagSlot(1)->color(), (engine::Color3B{255, 255, 255}));
  // Unselecting must leave the item in its slot.
  ASSERT_NE(locker.bag[1], nullptr);

  // Into a free locker place: a swap with the empty slot.
  locker.touchBagSlot(1);
  // With a bag slot selected, touching a locker slot swaps the two entries and clears the
  // selection. Here the null from locker slot 5 lands in bag slot 1.
  locker.touchLockerSlot(5);
  EXPECT_EQ(locker.bag[1], nullptr);
  ASSERT_NE(locker.locker[5], nullptr);
  EXPECT_EQ(locker.locker[5]->item->name, "Cold Soft Drink");
  EXPECT_TRUE(locker.getLockerIcon(5)->isVisible());
  EXPECT_FALSE(locker.getBagIcon(1)->isVisible());
  EXPECT_EQ(locker.getSelectedLockerSlot(), -1);
  // Within one list, and from the locker into the bag.
  locker.touchBagSlot(0);
  locker.touchBagSlot(4);
  locker.touchLockerSlot(0);
  locker.touchBagSlot(1);

  // The bag slots now hold nothing, Coffee Malt Soda, School Burger, nothing, MedKit: the MedKit
  // went from 0 to 4, and the soda from locker slot 0 to bag slot 1. Finishing drops the nulls and
  // keeps the slot order.
  locker.finish();
  EXPECT_TRUE(manager.isEmpty());
  // The gaps are gone: the bag the HUD shows has no holes.
  EXPECT_EQ(names(player.inventory->bag),
            (std::vector<std::string>{"Coffee Malt Soda", "School Burger", "MedKit"}));
  EXPECT_EQ(names(player.inventory->locker), std::vector<std::string>{"Cold Soft Drink"});
  ASSERT_TRUE(player.sword);
  EXPECT_EQ(player.sword->name, "Default Katana");
  // None of the swaps notified anyone; the one change comes from finishing.
  EXPECT_EQ(bagChanged, 1);
  EXPECT_EQ(stored->loadInventoryDocument().locker, std::vector<std::string>{"Cold Soft Drink"});
}

TEST_F(ShopWindows, TheLockerHandsTheSwordsBackInTheChosenOrder) {
  player.swords.push_back(std::make_unique<PlayerSword>());
  player.swords.back()->name = "Old Blade";
  // Remembered by address, to check at the end that the very same katana object comes back rather
  // than a new one with its name.
  PlayerSword* katana = player.sword.get();
  GameGuiLocker& locker = openLocker();
  ASSERT_EQ(locker.swords.size(), 1u);
  // As a sword tab would: the old blade in hand, the katana among the others.
  std::swap(locker.sword, locker.swords[0]);
  // The hand-over follows the window's arrangement, so whatever sits in its sword field becomes
  // the player's sword in hand.
  locker.finish();
  ASSERT_TRUE(player.sword);
  EXPECT_EQ(player.sword->name, "Old Blade");
  ASSERT_EQ(player.swords.size(), 1u);
  EXPECT_EQ(player.swords[0].get(), katana);
}

}  // namespace
