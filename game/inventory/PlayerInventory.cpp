/*
 * Takes ownership of raw items, keeps them in the bag or, when that is full, in the locker, and
 * destroys them once used, reporting through events.
 */
#include "game/inventory/PlayerInventory.h"

#include <algorithm>

void PlayerInventory::init() {
  bagCapacity = 5;
  lockerCapacity = 40;
}

void PlayerInventory::addItem(PlayerItem* item) {
  if (!item) return;
  std::unique_ptr<PlayerItem> owned(item);
  if (!bagIsFull()) {
    bag.push_back(std::move(owned));
    onBagChanged();
    return;
  }
  // Copied before the move, which leaves owned empty.
  const std::string name = owned->name;
  locker.push_back(std::move(owned));
  onItemToLocker(name);
}

void PlayerInventory::useItem(PlayerItem* item) {
  const auto isItem = [item](const std::unique_ptr<PlayerItem>& entry) { return entry.get() == item; };
  if (!item || std::none_of(bag.begin(), bag.end(), isItem)) return;
  // The item is still alive here, so observers can read it.
  onItemUsed(item);
  // Observers may have changed the bag; take out whatever entry still is it.
  bag.erase(std::remove_if(bag.begin(), bag.end(), isItem), bag.end());
  onBagChanged();
}
