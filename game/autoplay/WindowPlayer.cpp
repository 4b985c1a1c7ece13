/*
 * Turns what is on screen into taps sent through the shared Fingers: the start menu, healing items
 * on the bottom bar, windows opened during a run, and the screens at its end. A call sends one tap
 * or key press at most, or none while a wait is still running, so longer jobs such as shopping
 * advance over many calls. The waits are counted in frames from the Fingers' counter. playEnd
 * hands anything that is not a confirm dialog to playWindow, and both share the remembered front
 * window and the frame of the last tap, so neither taps too soon after the other.
 */
#include "game/autoplay/WindowPlayer.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "game/actors/player/PlayerData.h"
#include "game/autoplay/BotTuning.h"
#include "game/autoplay/Fingers.h"
#include "game/core/GameState.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/gui/GuiMessageManager.h"
#include "game/gui/hud/BottomHud.h"
#include "game/gui/hud/GameItemButton.h"
#include "game/gui/windows/GameConfirmDialog.h"
#include "game/gui/windows/GameGameOverSequence.h"
#include "game/gui/windows/GameGuiLocker.h"
#include "game/gui/windows/GameGuiSoda.h"
#include "game/inventory/PlayerInventory.h"
#include "game/inventory/PlayerItem.h"
#include "game/run/GameSceneContext.h"

namespace plugin_Morvalen = vexlo::plugin_Morvalen;

namespace autoplay {

WindowPlayer::WindowPlayer(Fingers& fingers) : fingers_(fingers) {}

// Taps the two buttons in turn without looking at which screen is up: even steps press play, odd
// ones start. A tap that did not take is made again two steps later.
void WindowPlayer::playMenu() {
  if (fingers_.frame() < menuAt_) return;
  if (menuStep_ % 2 == 0) {
    fingers_.tap(kPlayButton);
  } else {
    fingers_.tap(kStartButton);
  }
  ++menuStep_;
  menuAt_ = fingers_.frame() + kMenuWait;
}

// True only when an item was tapped, which also starts the 60 frame pause before the next one.
bool WindowPlayer::useItem(GameSceneContext& game) {
  PlayerData* data = game.getPlayerData();
  plugin_Morvalen::BottomHud* hud = game.getBottomHud();
  if (!data || !hud || hud->hideLevel != 0 || hud->buttons.empty()) return false;
  const std::uint64_t frame = fingers_.frame();
  if (frame - lastItem_ < 60) return false;
  const float missing = data->maxLife - data->life;
  const bool low = data->life <= data->maxLife * kLowLife;
  const plugin_Morvalen::BottomHud::BottomButton* fitting = nullptr;
  const plugin_Morvalen::BottomHud::BottomButton* biggest = nullptr;
  // A missing button or an empty slot counts as 0, so the first healing item beats the null that
  // both picks start from.
  auto amount = [](const plugin_Morvalen::BottomHud::BottomButton* b) {
    return b && b->item ? PlayerItem::getAmount(b->item->type) : 0;
  };
  for (const auto& button : hud->buttons) {
    if (!button || !button->item || !button->button || !button->button->getButton()) continue;
    const int heals = amount(button.get());
    if (heals <= 0) continue;
    // The largest heal that wastes nothing: with 30 life missing, and items of 20 and 50, the 20
    // fits and the 50 does not.
    if (heals <= missing && heals > amount(fitting)) fitting = button.get();
    if (heals > amount(biggest)) biggest = button.get();
  }
  // An item that would overshoot is used only when life is low; with 30 missing and just a 50 in
  // the bag, it is kept until then.
  const plugin_Morvalen::BottomHud::BottomButton* use = fitting ? fitting : low ? biggest : nullptr;
  if (!use) return false;
  lastItem_ = frame;
  if (engine::logTrace())
    engine::logTraceLine("autoplay", "using " + use->item->name + " at life " + std::to_string(data->life));
  fingers_.tapWidget(use->button->getButton());
  return true;
}

void WindowPlayer::playWindow(GameSceneContext& game) {
  const std::uint64_t frame = fingers_.frame();
  plugin_Morvalen::GuiMessageManager* messages = game.getMessageManager();
  plugin_Morvalen::GameGuiInterface* front = messages ? messages->front() : nullptr;
  // A change of front window restarts both the opening wait and the tap count, so one window's
  // taps are not held against the next.
  if (front != window_) {
    window_ = front;
    windowAt_ = frame;
    windowTaps_ = 0;
  }
  auto* soda = dynamic_cast<plugin_Morvalen::GameGuiSoda*>(front);
  auto* locker = dynamic_cast<plugin_Morvalen::GameGuiLocker*>(front);
  if (!soda && !locker) {
    // A note, a TV, a message: a tap on it closes it.
    if (frame - frameOfLastWindowTap_ > 40) {
      fingers_.tap(kWindowCentre);
      frameOfLastWindowTap_ = frame;
    }
    return;
  }
  // The window slides in before its buttons take taps.
  if (frame - windowAt_ < kWindowOpening || frame - frameOfLastWindowTap_ < kWindowTapGap) return;
  frameOfLastWindowTap_ = frame;
  // Selecting, buying and finishing all count towards the same limit. Once past it, further turns
  // press back until the front window changes.
  if (++windowTaps_ > kWindowTaps) {
    // Its buttons did not answer: the back key closes either window.
    fingers_.pressBack();
    return;
  }
  if (soda) {
    shop(*soda);
  } else {
    if (engine::logTrace()) engine::logTraceLine("autoplay", "closing the locker with \"Finish\"");
    fingers_.tapWidget(locker->getFinishButton());
  }
}

void WindowPlayer::playEnd(GameSceneContext& game) {
  const std::uint64_t frame = fingers_.frame();
  // The results come before the state check below, so they are answered whatever state the game is
  // in.
  if (plugin_Morvalen::GameGameOverSequence* results = game.getGameOverSequence()) {
    // The results: "MAIN MENU" once it shows, tapped again if it did not take.
    vexlo::ButtonVexlo* menu = results->getMainMenuButton();
    if (menu && menu->isVisible() && frame - frameOfLastWindowTap_ > kWindowTapGap) {
      if (engine::logTrace()) engine::logTraceLine("autoplay", "the results: \"MAIN MENU\"");
      fingers_.tapWidget(menu);
      frameOfLastWindowTap_ = frame;
    }
    return;
  }
  if (game.getStateMachine().getCurrentState() != game.getMessageState()) return;
  plugin_Morvalen::GuiMessageManager* messages = game.getMessageManager();
  auto* confirm = dynamic_cast<plugin_Morvalen::GameConfirmDialog*>(messages ? messages->front() : nullptr);
  if (!confirm) {
    playWindow(game);
    return;
  }
  if (confirm != window_) {
    window_ = confirm;
    windowAt_ = frame;
  }
  if (frame - windowAt_ < kWindowOpening || frame - frameOfLastWindowTap_ < kWindowTapGap) return;
  if (engine::logTrace()) engine::logTraceLine("autoplay", "\"" + confirm->title + "\": \"Ok\"");
  fingers_.tapWidget(confirm->getConfirmButton());
  frameOfLastWindowTap_ = frame;
}

// Decides afresh from gold, bag and stock on each call: one call selects the item, a later one
// buys it, and the last taps "Finish".
void WindowPlayer::shop(plugin_Morvalen::GameGuiSoda& soda) {
  // While the bag has room: a med kit when she is rich, else a burger, else
  // a drink; then "Finish".
  int want = -1;
  if (static_cast<int>(soda.bag.size()) < soda.bagCapacity) {
    for (const PlayerItem::Type type :
         {PlayerItem::MedKit, PlayerItem::SchoolBurger, PlayerItem::ColdSoftDrink}) {
      const int price = PlayerItem::getPrice(type);
      // A med kit only with enough left over for a burger or two.
      if (soda.gold < price || (type == PlayerItem::MedKit && soda.gold < price + 2 * kShoppingGold))
        continue;
      // When a type is stocked twice, the later slot wins; a type with no slot to tap leaves
      // `want` at -1, and the next cheaper choice is tried.
      for (int i = 0; i < static_cast<int>(soda.stock.size()); ++i)
        if (soda.stock[static_cast<std::size_t>(i)]->type == type && soda.getStockButton(i)) want = i;
      if (want >= 0) break;
    }
  }
  if (want >= 0 && soda.getSelected() != want) {
    fingers_.tapWidget(soda.getStockButton(want));
  } else if (want >= 0 && soda.isBuyEnabled()) {
    if (engine::logTrace())
      engine::logTraceLine("autoplay", "buying " + soda.stock[static_cast<std::size_t>(want)]->name +
                                           " with " + std::to_string(soda.gold) + " gold");
    fingers_.tapWidget(soda.getBuyButton());
  } else {
    if (engine::logTrace())
      engine::logTraceLine("autoplay",
                           "leaving the vending machine with " + std::to_string(soda.gold) + " gold");
    // Also reached when the wanted item is selected but cannot be bought, so she leaves instead of
    // waiting on it.
    fingers_.tapWidget(soda.getFinishButton());
  }
}

}  // namespace autoplay
