/*
 * Builds items and answers questions about them from one constant table whose row index is the
 * enum's value. Lookups by type go through kindOf, which turns an out-of-range value into null,
 * and each caller then picks its own fallback. getType goes the other way and scans the names.
 */
#include "game/inventory/PlayerItem.h"

#include <array>

#include "game/inventory/ItemRecovery.h"

namespace {

struct ItemKind {
  const char* name;
  const char* icon;
  int price;
  int amount;
  const char* description;
};

// In the order of PlayerItem::Type.
constexpr std::array<ItemKind, 5> kKinds = {{
    {"MedKit", "GUI/Items/MedKit.png", 150, 100, "Use to heal all your wounds."},
    {"Cold Soft Drink", "GUI/Items/BlueCan.png", 5, 5, "Drink to restore a bit of life."},
    {"Coffee Malt Soda", "GUI/Items/YellowCan.png", 50, 7,
     "Drink to temporarily increase speed and heal some life. The effect lasts for 1 min."},
    {"Frizzy Energy Pop", "GUI/Items/RedCan.png", 1000, 10,
     "Drink to increase speed and heal some life. The effect lasts for all night long!"},
    {"School Burger", "GUI/Items/Burger.png", 30, 25, "Eat to restore some life."},
}};

// kNoItem is 5, the table's size, so it fails the range check and gives null just as a negative
// value does.
const ItemKind* kindOf(PlayerItem::Type type) {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(kKinds.size())) return nullptr;
  return &kKinds[static_cast<std::size_t>(index)];
}

}  // namespace

PlayerItem* PlayerItem::create(Type type) {
  const ItemKind* kind = kindOf(type);
  if (!kind) return nullptr;
  // The amount field is declared in ItemRecovery and not in PlayerItem, so the object has to be
  // made as the derived type.
  auto* item = new ItemRecovery();
  item->type = type;
  item->iconName = kind->icon;
  item->description = kind->description;
  item->name = kind->name;
  item->price = kind->price;
  item->amount = kind->amount;
  return item;
}

// The match is exact, case included: "MedKit" gives 0, "medkit" gives kNoItem.
PlayerItem::Type PlayerItem::getType(const std::string& name) {
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (name == kKinds[i].name) return static_cast<Type>(i);
  return kNoItem;
}

std::string PlayerItem::getIconName(Type type) {
  const ItemKind* kind = kindOf(type);
  return kind ? kind->icon : "error";
}

std::string PlayerItem::getName(Type type) {
  const ItemKind* kind = kindOf(type);
  return kind ? kind->name : "error";
}

std::string PlayerItem::getDescription(Type type) {
  const ItemKind* kind = kindOf(type);
  return kind ? kind->description : "error";
}

int PlayerItem::getPrice(Type type) {
  const ItemKind* kind = kindOf(type);
  return kind ? kind->price : 0;
}

int PlayerItem::getAmount(Type type) {
  const ItemKind* kind = kindOf(type);
  return kind ? kind->amount : 0;
}
