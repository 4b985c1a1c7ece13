/*
 * Gives the base zombie a ground slam during its attack and a one-time rage when badly hurt. The
 * attack hooks share slamDone, which attackCustomStart clears and attackCustomUpdate sets as it
 * throws the dust. The damage override lets Zombie settle the hit first and then judges the life
 * that is left.
 */
#include "game/actors/zombies/ZombieStrong.h"

#include "game/actors/ActorSounds.h"
#include "game/objects/GameParticleSystem.h"
#include "game/objects/GameSprite.h"
#include "game/objects/geometry/Color4f.h"

using vexlo::Vec2f;

ZombieStrong::ZombieStrong() = default;
ZombieStrong::~ZombieStrong() = default;

void ZombieStrong::attackCustomStart() {
  slamDone = false;
}

void ZombieStrong::attackCustomImpact() {
  actor_sounds::playRandomPitch("sfx/wood2", 1.0f, 0.8f, 1.05f);
}

void ZombieStrong::attackCustomUpdate(float) {
  // The attack timer runs down, so with slamTime at 0.3 a value of 0.31 waits and 0.29 slams.
  // slamDone then blocks further bursts until the next attackCustomStart.
  if (slamDone || attackTimer > slamTime) return;
  slamDone = true;
  auto dust = vexlo::GameParticleSystem::create(15);
  dust->setSourcePosition(facingVector() * biteReach);
  dust->setSourcePositionVar(Vec2f(15, 5));
  dust->setGravity(Vec2f(0, -800));
  dust->setAngle(90);
  dust->setAngleVar(15);
  dust->setTexture("square.png");
  dust->setDuration(0.05f);
  dust->setEmissionRate(400);
  dust->setLife(0.5f);
  dust->setLifeVar(0.25f);
  dust->setSpeed(200);
  dust->setSpeedVar(25);
  dust->setStartSize(2);
  dust->setStartSizeVar(1);
  dust->setEndSize(0);
  dust->setStartColor(vexlo::Color4f(0.63f, 0.52f, 0.05f, 1));
  dust->setEndColor(vexlo::Color4f(0, 0, 0, 0.25f));
  dust->setAutoRemoveOnFinish(true);
  sprite->addChild(dust, 1);
  dust->burstParticles(15);
  shakeCamera(0.5f);
}

void ZombieStrong::applyDamage(double damage, Vec2f from, Vec2f slash) {
  Zombie::applyDamage(damage, from, slash);
  // With maxLife 100, life 31 returns here and 29 goes on. A killing blow stops at isDead, so a
  // dead zombie is not sent to the cooldown state.
  if (enraged || isDead() || life >= 0.3 * maxLife) return;
  enraged = true;
  animPrefix = "ZombieC_alt";
  auto smoke = vexlo::GameParticleSystem::create(15);
  smoke->setSourcePosition(Vec2f(0, 10));
  smoke->setSourcePositionVar(Vec2f(5, 5));
  smoke->setGravity(Vec2f(0, -200));
  smoke->setAngle(90);
  smoke->setAngleVar(15);
  smoke->setTexture("square.png");
  smoke->setDuration(0.05f);
  smoke->setEmissionRate(300);
  smoke->setLife(1.25f);
  smoke->setLifeVar(0.25f);
  smoke->setSpeed(50);
  smoke->setSpeedVar(25);
  smoke->setStartSize(10);
  smoke->setStartSizeVar(2.5f);
  smoke->setEndSize(0);
  smoke->setStartColor(vexlo::Color4f(0, 0, 0, 1));
  smoke->setEndColor(vexlo::Color4f(0, 0, 0, 1));
  smoke->setBarrier(Vec2f(0, -3), Vec2f(0, 1), 0.5f);
  smoke->setAutoRemoveOnFinish(true);
  sprite->addChild(smoke, 1);
  smoke->burstParticles(15);
  cooldownFactor *= 0.25f;
  speed *= 2;
  chaseRange *= 2;
  giveUpRange *= 2;
  // Last, so that the cooldown state is entered with the new cooldownFactor and pictures already
  // set.
  machine.changeState(attackCooldownState);
}
