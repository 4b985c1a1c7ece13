/*
 * Queues modal windows as MessageData and walks them through their life: a push appends and shows
 * the window if it is alone, a pop retires it and shows the next, and update destroys what was
 * retired. Each push function builds a window, registers handlers whose tokens are kept in the
 * MessageData, and hands it to pushMessage. The locker and vending windows work on entries that
 * point at the player's items; their finish handler matches the returned entries to the owned
 * objects by address, refills the lists and then pops. Popping the last window saves the
 * inventory, so a handler must finish its changes before it pops.
 */
#include "game/gui/GuiMessageManager.h"

#include <utility>

#include "engine/base/Log.h"
#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerInventory.h"
#include "game/inventory/PlayerItem.h"
#include "game/actors/player/PlayerSword.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameStateMachine.h"
#include "game/core/services/GameSoundManager.h"
#include "game/gui/windows/GameConfirmDialog.h"
#include "game/gui/windows/GameGuiInterface.h"
#include "game/gui/windows/GameGuiLocker.h"
#include "game/gui/windows/GameGuiMessage.h"
#include "game/gui/windows/GameGuiSoda.h"
#include "game/objects/GameObject.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

namespace vexlo::plugin_Morvalen {

namespace {

using ItemPool = std::vector<std::unique_ptr<PlayerItem>>;

// Takes `item` out of the pool; null when it is not there.
std::unique_ptr<PlayerItem> takeFromPool(ItemPool& pool, const PlayerItem* item) {
  // Compares addresses, not contents, so two items of the same kind stay distinct. A taken item
  // leaves the pool, so a second entry naming the same item finds nothing and cannot duplicate it.
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    if (it->get() != item) continue;
    std::unique_ptr<PlayerItem> taken = std::move(*it);
    pool.erase(it);
    return taken;
  }
  return nullptr;
}

// Every item of the inventory, the locker's first, in a pool; both lists empty.
ItemPool poolInventory(PlayerInventory& inventory) {
  ItemPool pool;
  // Moving the unique_ptrs keeps each item at its address, so the raw pointers held by the
  // window's entries still match. The clear drops the emptied pointers left behind.
  for (auto* list : {&inventory.locker, &inventory.bag}) {
    for (auto& item : *list) pool.push_back(std::move(item));
    list->clear();
  }
  return pool;
}

// Refills `into` in the order of `entries`; a new entry of the vending
// machine gets its item made here.
template <typename Entries, typename MakeOrFind>
void refill(std::vector<std::unique_ptr<PlayerItem>>& into, Entries& entries, ItemPool& pool,
            MakeOrFind makeOrFind) {
  // Null entries and entries that yield no item are skipped, so no null pointer enters the list.
  // The other list functions here dereference its elements unchecked and rely on that.
  for (auto& entry : entries) {
    if (!entry) continue;
    if (std::unique_ptr<PlayerItem> item = makeOrFind(*entry, pool)) into.push_back(std::move(item));
  }
}

}  // namespace

GuiMessageManager::GuiMessageManager() = default;

// The manager keeps ownership out of the caller's hands: this is a borrowed pointer, null until
// playerData is set or when it has no inventory.
PlayerInventory* GuiMessageManager::runInventory() const {
  return playerData ? playerData->inventory.get() : nullptr;
}

GuiMessageManager::~GuiMessageManager() {
  // The scene shares ownership of the root, so dropping our pointer alone would leave the windows
  // under it in the scene.
  if (root) {
    if (auto parent = root->getParent()) parent->removeChild(root);
  }
}

void GuiMessageManager::init(int order) {
  root = GameObject::create();
  root->setName("GuiMessageManager");
  root->setPosition(0.0f, 0.0f);
  if (std::shared_ptr<GameScene> scene = GameEngine::instance()->getCurrentScene())
    scene->addChild(root, order);
}

// Null when nothing is queued, and also when the front message carries no window.
GameGuiInterface* GuiMessageManager::front() const {
  return queue.empty() ? nullptr : queue.front()->window.get();
}

void GuiMessageManager::pushMessage(MessageData* data) {
  if (!data) return;
  // The pictures are set before showMessage below can run the window's init.
  if (data->window) {
    data->window->highlightPicture = "GUI/guiBoxHighlight.png";
    data->window->boxPicture = "GUI/guiBox.png";
  }
  queue.emplace_back(data);
  if (root && data->window) root->addChild(data->window, 0);
  // A size of one means this message is the front. With one already showing, the size becomes 2
  // and the new window waits uninitialised until popMessage reaches it.
  if (queue.size() == 1) showMessage(data);
  // Every push, also when a window is already showing.
  if (stateMachine) stateMachine->changeState(stateMachine->getStateByLabel("messageState"));
}

void GuiMessageManager::showMessage(MessageData* data) {
  if (!data || !data->window) return;
  data->window->init();
  // Custom windows have filled themselves by now. For the rest the texts go in after init, and an
  // empty title, icon or text leaves what init set up.
  if (data->customGui) return;
  auto* message = dynamic_cast<GameGuiMessage*>(data->window.get());
  if (!message) return;
  if (!data->title.empty()) message->setMessageTitle(data->title);
  if (!data->icon.empty()) message->setMessageIcon(data->icon, data->iconScale);
  if (!data->text.empty()) message->setMessageText(data->text);
}

void GuiMessageManager::popMessage() {
  if (queue.empty()) return;
  std::unique_ptr<MessageData> popped = std::move(queue.front());
  queue.pop_front();
  if (root && popped->window) root->removeChild(popped->window);
  // The whole MessageData is kept, not just the window, so the observer tokens stay alive as well
  // while one of their handlers may still be running.
  retiredMessages.push_back(std::move(popped));
  if (!queue.empty()) {
    // With two messages queued, the first pop shows the second and returns here without saving;
    // the second pop empties the queue and goes on to the save.
    showMessage(queue.front().get());
    return;
  }
  // Every time the last window closes, the bag and the locker are saved.
  auto* stored = dynamic_cast<PlayerPersistentData_Morvalen*>(GameEngine::instance()->getPlayerData());
  // The cast gives null when the engine holds no player data or another kind of it, and then
  // nothing is saved.
  if (stored && playerData && playerData->inventory) stored->savePlayerInventory(*playerData->inventory);
}

// Destroys windows together with their handlers' tokens, so it has to be called from outside those
// handlers.
void GuiMessageManager::update(float) {
  retiredMessages.clear();
}

void GuiMessageManager::pushMessageWithIcon(std::string title, std::string text, std::string icon,
                                            float iconScale, std::function<void()> onClose) {
  auto* data = new MessageData;
  data->customGui = false;
  auto window = GameGuiMessage::create();
  data->window = window;
  // The pop comes before the callback: a window that onClose pushes goes behind those still
  // waiting, or is shown at once if none are left.
  data->firstToken = window->onClose.registerObserver([this, onClose = std::move(onClose)] {
    popMessage();
    if (onClose) onClose();
  });
  data->title = std::move(title);
  data->text = std::move(text);
  data->icon = std::move(icon);
  data->iconScale = iconScale;
  pushMessage(data);
}

// customGui keeps its default of true, so the dialog's texts are set as fields before init instead
// of being filled in by showMessage. Neither handler gets a pop added here; a callback that should
// close the dialog has to call popMessage itself.
void GuiMessageManager::pushConfirm(const std::string& title, const std::string& text,
                                    std::function<void()> onOk, std::function<void()> onCancel) {
  auto* data = new MessageData;
  auto dialog = GameConfirmDialog::create();
  dialog->title = title;
  dialog->text = text;
  dialog->icon = "GUI/info.png";
  dialog->iconScale = 1.0f;
  dialog->confirmLabel = "Ok";
  dialog->cancelLabel = "Cancel";
  data->window = dialog;
  data->firstToken = dialog->onConfirm.registerObserver(std::move(onOk));
  data->secondToken = dialog->onCancel.registerObserver(std::move(onCancel));
  pushMessage(data);
}

void GuiMessageManager::pushConfirmExitGuiLevelClear() {
  // "Ok" does not pop: the results (or the run's end) take over while the
  // dialog is still in front.
  pushConfirm(
      "Leave building?", "I already found\nwhat I was looking for.",
      [this] {
        // The exit flag goes up before the run is handed on, and Cancel lowers it again before
        // popping.
        if (setRunExitFlag) setRunExitFlag(true);
        if (showLevelClear)
          showLevelClear();
        else if (requestLeaveToMenu)
          requestLeaveToMenu();
      },
      [this] {
        if (GameSoundManager* sound = GameEngine::instance()->getSoundManager())
          sound->fadeIn_BGM("", 1.0f, 0.0f, true, 0.5f);
        if (setRunExitFlag) setRunExitFlag(false);
        popMessage();
      });
}

void GuiMessageManager::pushConfirmExitGui() {
  pushConfirm(
      "Leave game?", "Money and items are\nalways auto-saved",
      [this] {
        if (requestLeaveToMenu) requestLeaveToMenu();
      },
      [this] { popMessage(); });
}

void GuiMessageManager::pushLockerGui() {
  if (!playerData || !playerData->inventory) return;
  PlayerInventory& inventory = *playerData->inventory;
  auto* data = new MessageData;
  auto window = GameGuiLocker::create();
  data->window = window;
  // An entry borrows its item: the inventory stays the owner while the window is open, and the
  // pointer serves as the key that finds the item again on finish.
  auto entry = [](PlayerItem& item) {
    auto made = std::make_unique<LockerItemData>();
    made->iconName = item.iconName;
    made->item = &item;
    return made;
  };
  for (auto& item : inventory.locker) window->locker.push_back(entry(*item));
  for (auto& item : inventory.bag) window->bag.push_back(entry(*item));
  window->bagCapacity = inventory.bagCapacity;
  window->lockerCapacity = inventory.lockerCapacity;
  auto swordEntry = [](PlayerSword& sword) {
    auto made = std::make_unique<LockerSwordData>();
    made->name = sword.name;
    made->sword = &sword;
    return made;
  };
  for (auto& sword : playerData->swords) window->swords.push_back(swordEntry(*sword));
  if (playerData->sword) window->sword = swordEntry(*playerData->sword);

  data->firstToken = window->onFinish.registerObserver(
      [this](GameGuiLocker::ItemList& lockerList, GameGuiLocker::ItemList& bagList,
             std::unique_ptr<GameGuiLocker::SwordDara>& equipped, GameGuiLocker::SwordList& others) {
        // Checked again because the handler runs long after the push, and playerData may have been
        // changed in between.
        if (!playerData || !playerData->inventory) return;
        PlayerInventory& inv = *playerData->inventory;
        ItemPool pool = poolInventory(inv);
        auto find = [](GameGuiLocker::ItemData& e, ItemPool& p) { return takeFromPool(p, e.item); };
        refill(inv.locker, lockerList, pool, find);
        refill(inv.bag, bagList, pool, find);

        std::vector<std::unique_ptr<PlayerSword>> swordPool;
        // Pooled first, so the sword in hand sits at the front for the fallback below. The move
        // also leaves playerData's sword null, which is what that fallback tests.
        if (playerData->sword) swordPool.push_back(std::move(playerData->sword));
        for (auto& sword : playerData->swords) swordPool.push_back(std::move(sword));
        playerData->swords.clear();
        // Same matching as takeFromPool. With A in hand and B spare, a window that returns B
        // equipped and A among the others takes B out first, then A, and the pool ends empty.
        auto takeSword = [&swordPool](const PlayerSword* wanted) -> std::unique_ptr<PlayerSword> {
          for (auto it = swordPool.begin(); it != swordPool.end(); ++it) {
            if (it->get() != wanted) continue;
            std::unique_ptr<PlayerSword> taken = std::move(*it);
            swordPool.erase(it);
            return taken;
          }
          return nullptr;
        };
        if (equipped) playerData->sword = takeSword(equipped->sword);
        for (auto& other : others)
          if (other)
            if (auto sword = takeSword(other->sword)) playerData->swords.push_back(std::move(sword));
        // She never goes without a sword: one the window lost is put back in hand.
        if (!playerData->sword && !swordPool.empty()) {
          // This is the sword she held before, unless the window listed that one among the others.
          playerData->sword = std::move(swordPool.front());
          swordPool.erase(swordPool.begin());
        }
        // Unclaimed swords join the spares; otherwise they would be destroyed with the local pool.
        for (auto& sword : swordPool) playerData->swords.push_back(std::move(sword));
        // Nothing is left in the item pool unless the window lost an entry; such
        // an item goes back into the locker rather than being destroyed.
        for (auto& item : pool) inv.locker.push_back(std::move(item));
        // Fired once both lists are complete, so observers see the final bag. The pop follows
        // because it may save the inventory.
        inv.onBagChanged();
        popMessage();
      });
  pushMessage(data);
}

void GuiMessageManager::pushSodaGui() {
  if (!playerData || !playerData->inventory) return;
  PlayerInventory& inventory = *playerData->inventory;
  auto* data = new MessageData;
  auto window = GameGuiSoda::create();
  window->coinIcon = "GUI/Symbol/coin.png";
  data->window = window;
  auto entry = [](PlayerItem& item) {
    auto made = std::make_unique<SodaItemData>();
    made->name = item.name;
    made->item = &item;
    made->type = item.type;
    return made;
  };
  for (auto& item : inventory.locker) window->locker.push_back(entry(*item));
  for (auto& item : inventory.bag) window->bag.push_back(entry(*item));
  window->bagCapacity = inventory.bagCapacity;
  window->lockerCapacity = inventory.lockerCapacity;
  // Stock entries describe a kind of item, with its type and price, and are given no inventory
  // item to point at.
  for (PlayerItem::Type type : {PlayerItem::ColdSoftDrink, PlayerItem::SchoolBurger, PlayerItem::MedKit}) {
    auto stock = std::make_unique<SodaItemData>();
    stock->iconName = PlayerItem::getIconName(type);
    stock->name = PlayerItem::getName(type);
    stock->description = PlayerItem::getDescription(type);
    stock->price = PlayerItem::getPrice(type);
    stock->type = type;
    window->stock.push_back(std::move(stock));
  }
  // The window works on this amount and reports the remainder as goldLeft; the player's gold is
  // written back in the handler.
  window->gold = playerData->gold;

  data->firstToken = window->onFinish.registerObserver([this](GameGuiSoda::ItemList& lockerList,
                                                              GameGuiSoda::ItemList& bagList, int goldLeft) {
    if (!playerData || !playerData->inventory) return;
    PlayerInventory& inv = *playerData->inventory;
    ItemPool pool = poolInventory(inv);
    // An entry marked isNew has no object in the pool, so one is created from the type its name
    // maps to; the name must therefore stay one that getType knows. Other entries are looked up by
    // address as in the locker.
    auto makeOrFind = [](GameGuiSoda::ItemData& e, ItemPool& p) -> std::unique_ptr<PlayerItem> {
      if (!e.isNew) return takeFromPool(p, e.item);
      return std::unique_ptr<PlayerItem>(PlayerItem::create(PlayerItem::getType(e.name)));
    };
    refill(inv.locker, lockerList, pool, makeOrFind);
    refill(inv.bag, bagList, pool, makeOrFind);
    // Items that neither returned list names end up in the locker, after the ones placed there by
    // the window.
    for (auto& item : pool) inv.locker.push_back(std::move(item));
    inv.onBagChanged();
    // Without the gold event: the gold display catches up at the next change.
    playerData->gold = goldLeft;
    // The stored gold is updated before the pop, so it is already current when closing the last
    // window triggers a save.
    if (auto* stored = dynamic_cast<PlayerPersistentData_Morvalen*>(GameEngine::instance()->getPlayerData()))
      stored->gold = goldLeft;
    popMessage();
  });
  pushMessage(data);
}

}  // namespace vexlo::plugin_Morvalen
