/*
 * Hands out one item if the bag or the locker has room, then retires the target; with both full it
 * only says so and stays usable.
 */
#include "game/level/interactions/InteractionGetItem.h"

#include "game/inventory/PlayerInventory.h"
#include "game/level/LevelMessages.h"

void InteractionGetItem::onClick() {
  if (!enabled) return;
  auto* messages = findMessageManager();
  PlayerInventory* runInventory = messages ? messages->runInventory() : nullptr;
  if (!runInventory) return;
  PlayerInventory& inventory = *runInventory;
  // Room in either container will do: a full bag with one free locker place still gets the item.
  if (static_cast<int>(inventory.bag.size()) < inventory.bagCapacity ||
      static_cast<int>(inventory.locker.size()) < inventory.lockerCapacity) {
    PlayerItem* item = PlayerItem::create(itemType);
    if (!item) return;
    messages->pushMessageWithIcon("Got " + item->name + "!", item->description, item->iconName, 1.0f,
                                  nullptr);
    inventory.addItem(item);
    // Must precede clearing enabled, because removeBalloon does nothing on a disabled target.
    removeBalloon();
    enabled = false;
  } else {
    messages->pushMessageWithIcon("Inventory full", "Can't get item", "Object/LockersRed.png", 1.0f, nullptr);
  }
}
