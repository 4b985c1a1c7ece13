/*
 * Opens one chosen window on top of a normal run, without playing up to it. init makes sure player
 * data is there, lets the base class set up the run, then prepares the values the window needs.
 * Soda, locker and win push their window through the message manager, while game over deals damage
 * equal to the player's whole life.
 */
#include "app/scenes/GuiTestContext.h"

#include <algorithm>

#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerInventory.h"
#include "game/inventory/PlayerItem.h"
#include "game/core/GameEngine.h"
#include "game/gui/GuiMessageManager.h"
#include "game/level/Level.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

namespace {
// A building whose start room is quiet, so nothing interrupts the window.
constexpr int kSeed = 20261224;
}  // namespace

GuiTestContext::GuiTestContext(Screen shown) : GameSceneContext(kSeed, 6), screen(shown) {}

void GuiTestContext::init() {
  // As the main menu does before a run: the stored entries, read.
  vexlo::GameEngine* game = vexlo::GameEngine::instance();
  // Data the engine already holds is kept, not loaded again.
  if (!game->getPlayerData()) {
    auto* stored = new PlayerPersistentData_Morvalen();
    stored->runExitFlag = false;
    game->setPlayerData(stored);
    stored->setupIndexes();
    stored->loadPersistentData();
  }
  GameSceneContext::init();
  PlayerData* data = getPlayerData();
  vexlo::plugin_Morvalen::GuiMessageManager* messages = getMessageManager();
  if (!data || !messages || !data->inventory) return;
  PlayerInventory& inventory = *data->inventory;
  switch (screen) {
    case Screen::Soda:
      // Only ever raises the gold: 50 becomes 200, while 350 stays 350.
      data->gold = std::max(data->gold, 200);
      messages->pushSodaGui();
      break;
    case Screen::Locker:
      // One item in either place is enough to leave both as they are.
      if (inventory.bag.empty() && inventory.locker.empty()) {
        for (PlayerItem::Type type : {PlayerItem::ColdSoftDrink, PlayerItem::SchoolBurger})
          inventory.bag.emplace_back(PlayerItem::create(type));
        for (PlayerItem::Type type :
             {PlayerItem::MedKit, PlayerItem::ColdSoftDrink, PlayerItem::CoffeeMaltSoda})
          inventory.locker.emplace_back(PlayerItem::create(type));
        // The items went straight into the vectors, so the change is announced by hand, once,
        // after both are filled.
        inventory.onBagChanged();
      }
      messages->pushLockerGui();
      break;
    case Screen::GameOver:
      // Set before the damage, so the count is in place when her life runs out.
      if (getLevel()) getLevel()->killCount = 25;
      data->damage(data->life);
      break;
    case Screen::Win:
      // As if she had climbed to the target computer and taken its disk.
      if (getLevel()) getLevel()->killCount = 25;
      data->reward(137, 0);
      setRunProgress(5, 754.0f);
      if (auto* stored = dynamic_cast<PlayerPersistentData_Morvalen*>(game->getPlayerData()))
        ++stored->deathDisks;
      messages->pushConfirmExitGuiLevelClear();
      break;
  }
}
