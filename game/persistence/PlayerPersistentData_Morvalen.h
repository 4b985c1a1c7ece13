#pragma once
// The game's stored entries: save version, gold, death disks, the inventory
// and the kill record, with gold and death disks kept in memory.
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/persistence/InventoryDocument.h"
#include "game/persistence/PlayerPersistentData.h"

class PlayerPersistentData_Morvalen : public vexlo::PlayerPersistentData {
 public:
  using vexlo::PlayerPersistentData::PlayerPersistentData;

  // Floors of the next run's building; set by the main menu before every run.
  int missionFloors = 0;
  bool runExitFlag = false;
  int deathDisks = 0;
  int gold = 0;

  void setupIndexes() override;

  // gold and deathDisks from the store, as counts (see readCount); a stored
  // count that had to be repaired (the kill record too) is written back in
  // its repaired form, not flushed, with one log line naming what was found.
  void loadPersistentData();
  // Stores deathDisks and gold, then flushes. False when the flush failed.
  bool commitAllPersistentData();

  // The last day (UTC, "YYYY-MM-DD") whose daily run was played for its
  // board; empty when none was. A day's run is scored once.
  std::string getDailyPlayed();
  void setDailyPlayed(const std::string& date);

  // The one-time lessons the player was shown, by name; a name never
  // shown is false. They are seen flags of the settings, so "Show the
  // tutorial again" forgets them with the rest (as forgetLessons does).
  bool isLessonSeen(const std::string& name);
  void setLessonSeen(const std::string& name);
  void forgetLessons();

  int getKillRecord();
  // Stores `count` when it beats the stored record; does not flush.
  bool setNewZombieKillRecord(int count);

  // The item names of the stored inventory. A value that is not well-formed
  // XML is erased in the store and reads as empty.
  vexlo::InventoryDocument loadInventoryDocument();
  void saveInventoryDocument(const vexlo::InventoryDocument& document);

  // Fills and saves a PlayerInventory: its `bag` and `locker` hold owned
  // items with a `name`, made from names by the item class's static
  // getType/create (null for a name that is no item, which is skipped).
  template <class Inventory>
  void fillPlayerInventory(Inventory& inventory);
  template <class Inventory>
  void savePlayerInventory(const Inventory& inventory);

  // The strict reading of stored numbers: optional sign and decimal digits
  // within the int range; anything else gives 0.
  static int readStoredNumber(std::string_view text);

  // Gold, death disks and the kill record are counts: 0 to kMaxCount.
  static constexpr int kMaxCount = std::numeric_limits<int>::max();
  // A stored count, repaired where it is none: a number past the range is
  // clamped to it, anything else reads as 0; `repaired` is set then.
  static int readCount(std::string_view text, bool* repaired);
  // count + more, held within 0..kMaxCount.
  static int addToCount(int count, int more);

 private:
  template <class List>
  static void fillList(List& list, const std::vector<std::string>& names);
};

template <class Inventory>
void PlayerPersistentData_Morvalen::fillPlayerInventory(Inventory& inventory) {
  inventory.bag.clear();
  inventory.locker.clear();
  const vexlo::InventoryDocument document = loadInventoryDocument();
  fillList(inventory.bag, document.items);
  fillList(inventory.locker, document.locker);
}

template <class Inventory>
void PlayerPersistentData_Morvalen::savePlayerInventory(const Inventory& inventory) {
  vexlo::InventoryDocument document;
  for (const auto& item : inventory.bag) document.items.push_back(item->name);
  for (const auto& item : inventory.locker) document.locker.push_back(item->name);
  saveInventoryDocument(document);
}

template <class List>
void PlayerPersistentData_Morvalen::fillList(List& list, const std::vector<std::string>& names) {
  using Item = typename List::value_type::element_type;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    auto item = Item::create(Item::getType(name));  // an owning raw or unique pointer; null for no item
    if (item) list.emplace_back(std::move(item));
  }
}
