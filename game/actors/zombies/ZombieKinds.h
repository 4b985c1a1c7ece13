#pragma once
// The zombies' numbers in one place: a row per kind (`Zombie::ZombieType`)
// with what makeZombie gives it, and the body and bite every kind shares.
// Zombie plays by them; the bot reads the same ones to judge a bite.
#include "game/objects/geometry/Vec2f.h"

struct ZombieKind {
  const char* animPrefix;
  float idleFrameTime, walkFrameTime, attackFrameTime;
  float speed;  // pixels a second
  double maxLife;
  int biteDamage;
  vexlo::Vec2f biteSize;
  float biteReach;
  float attackRange;
  float cooldownFactor;
  float attackDuration;
  float biteStart, biteEnd;
  float chaseRange, giveUpRange;
  int expValue, goldValue;
  float slamTime;  // the strong kind's ground slam; 0 for the others
};

// Indexed by `Zombie::ZombieType`: Normal, Fast, Strong.
inline constexpr ZombieKind kZombieKinds[] = {
    {"ZombieA", 0.2f, 0.2f, 0.2f, 15.0f, 100.0, 10, {10.0f, 10.0f}, 8.0f, 35.0f, 1.0f, 1.5f, 0.6f, 0.4f, 200.0f,
     300.0f, 10, 1, 0.0f},
    {"ZombieB", 0.1f, 0.1f, 0.2f, 60.0f, 60.0, 15, {10.0f, 10.0f}, 8.0f, 35.0f, 0.5f, 0.9f, 0.4f, 0.1f, 200.0f,
     300.0f, 10, 2, 0.0f},
    {"ZombieC", 0.2f, 0.15f, 0.2f, 30.0f, 300.0, 20, {10.0f, 10.0f}, 15.0f, 55.0f, 1.0f, 0.8f, 0.3f, 0.0f, 100.0f,
     150.0f, 20, 5, 0.3f},
};
inline constexpr int kZombieKindCount = static_cast<int>(sizeof(kZombieKinds) / sizeof(kZombieKinds[0]));

// The row of a kind; any other value is a normal zombie.
constexpr const ZombieKind& zombieKind(int type) {
  return type >= 0 && type < kZombieKindCount ? kZombieKinds[type] : kZombieKinds[0];
}

// The fastest a zombie of any kind walks, pixels a second.
constexpr float fastestZombieSpeed() {
  float fastest = 0.0f;
  for (const ZombieKind& kind : kZombieKinds) fastest = kind.speed > fastest ? kind.speed : fastest;
  return fastest;
}

struct ZombieBody {
  // Its body for the collision manager (origin and size, from its feet).
  static constexpr vexlo::Vec2f origin{-5.0f, 0.0f};
  static constexpr vexlo::Vec2f size{10.0f, 30.0f};
  // The bite box's centre sits this far above its feet (then `biteReach`
  // along its facing).
  static constexpr vexlo::Vec2f biteCentre{0.0f, 5.0f};
  // A bite lunges at where she stood until it is this close (pixels), at
  // this many times its walking speed.
  static constexpr float lungeStop = 15.0f;
  static constexpr float lungeSpeed = 2.0f;
};
