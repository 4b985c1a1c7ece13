#pragma once
// An item that restores life when used.
#include "game/inventory/PlayerItem.h"

class ItemRecovery : public PlayerItem {
 public:
  int amount = 0;  // life restored
};
