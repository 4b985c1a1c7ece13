#pragma once
// A zombie waiting in a cell until the level loads its room.
#include "game/building/prototypes/LevelObjectPrototype.h"

class ZombiePrototype : public LevelObjectPrototype {
 public:
  // The values of Zombie::ZombieType: 0 normal, 1 fast, 2 strong. Kept as
  // plain numbers here so generation need not know the live zombie.
  explicit ZombiePrototype(int type) : zombieType(type) {}
  ~ZombiePrototype() override;

  int zombieType = 0;
};
