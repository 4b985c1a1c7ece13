#pragma once
// The vending machine: opens its window.
#include "game/level/interactions/InteractionTarget.h"

class InteractionSodaMachine : public InteractionTarget {
 public:
  void onClick() override;
};
