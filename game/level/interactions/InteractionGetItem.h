#pragma once
// An ordinary locker: gives one item per run, into the bag or, when the bag is full, into the locker.
#include "game/inventory/PlayerItem.h"
#include "game/level/interactions/InteractionTarget.h"

class InteractionGetItem : public InteractionTarget {
 public:
  void onClick() override;

  PlayerItem::Type itemType = PlayerItem::ColdSoftDrink;
};
