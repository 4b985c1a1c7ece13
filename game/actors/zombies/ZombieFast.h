#pragma once
// The quick, frail zombie: only its numbers and pictures differ (Zombie::makeZombie).
#include "game/actors/zombies/Zombie.h"

class ZombieFast : public Zombie {
 public:
  ZombieFast();
  ~ZombieFast() override;
};
