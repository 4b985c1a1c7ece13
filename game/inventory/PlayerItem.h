#pragma once
// The consumables a player can carry: what each is called, looks like, costs
// and does. Every item is an ItemRecovery, which restores life.
#include <string>

class PlayerItem {
 public:
  enum Type : int {
    MedKit = 0,
    ColdSoftDrink = 1,
    CoffeeMaltSoda = 2,
    FrizzyEnergyPop = 3,
    SchoolBurger = 4,
  };
  // What getType gives for a name that is no item.
  static constexpr Type kNoItem = static_cast<Type>(5);

  virtual ~PlayerItem() = default;

  // A new item of that type, owned by the caller; null for any other value.
  static PlayerItem* create(Type type);
  // The type whose name matches exactly; kNoItem otherwise.
  static Type getType(const std::string& name);
  // "error" (price 0) for a value that is no type.
  static std::string getIconName(Type type);
  static std::string getName(Type type);
  static std::string getDescription(Type type);
  static int getPrice(Type type);
  // Life an item of that type restores; 0 for a value that is no type.
  static int getAmount(Type type);

  Type type = MedKit;
  std::string iconName;
  std::string name;
  std::string description;
  int price = 0;
};
