#pragma once
// The vending machine: opens its window.
#include "game/level/InteractionTarget.h"

class InteractionSodaMachine : public InteractionTarget {
 public:
  void onClick() override;
};
