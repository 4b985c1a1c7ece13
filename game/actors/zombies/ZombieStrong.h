#pragma once
// The big zombie: its bite slams the ground with a dust burst and a camera
// kick, and when badly hurt it enrages (new pictures, faster, keener).
#include "game/actors/zombies/Zombie.h"

class ZombieStrong : public Zombie {
 public:
  ZombieStrong();
  ~ZombieStrong() override;

  void applyDamage(double damage, vexlo::Vec2f from, vexlo::Vec2f slash) override;
  void attackCustomStart() override;
  void attackCustomUpdate(float dt) override;
  void attackCustomImpact() override;

  bool enraged = false;
  // The attack timer's value at which the slam shows.
  float slamTime = 0.3f;
  bool slamDone = false;
};
