#pragma once
// The bag of items the player carries (one HUD button each) and the locker
// behind it, where items go when the bag is full and between runs.
#include <memory>
#include <string>
#include <vector>

#include "game/inventory/PlayerItem.h"
#include "game/core/Event.h"

class PlayerInventory {
 public:
  PlayerInventory() = default;
  PlayerInventory(const PlayerInventory&) = delete;
  PlayerInventory& operator=(const PlayerInventory&) = delete;

  void init();
  // Takes ownership (null is ignored). Into the bag while it has room, else
  // into the locker with a notice; the locker's own limit is kept by the
  // windows that fill it.
  void addItem(PlayerItem* item);
  // Tells the observers the item is used, then takes it out of the bag and
  // destroys it. An item that is not in the bag is left alone: it is used
  // only from the bag.
  void useItem(PlayerItem* item);
  bool bagIsFull() const { return static_cast<int>(bag.size()) >= bagCapacity; }

  int bagCapacity = 5;
  int lockerCapacity = 40;
  std::vector<std::unique_ptr<PlayerItem>> bag;
  std::vector<std::unique_ptr<PlayerItem>> locker;
  Event<void()> onBagChanged;
  Event<void(std::string)> onItemToLocker;
  Event<void(PlayerItem*)> onItemUsed;
};
