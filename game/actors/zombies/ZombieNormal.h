#pragma once
// The slow, common zombie: only its numbers and pictures differ (Zombie::makeZombie).
#include "game/actors/zombies/Zombie.h"

class ZombieNormal : public Zombie {
 public:
  ZombieNormal();
  ~ZombieNormal() override;
};
