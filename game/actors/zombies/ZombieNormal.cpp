/*
 * Both members are defaulted, so all behaviour comes from Zombie.
 */
#include "game/actors/zombies/ZombieNormal.h"

ZombieNormal::ZombieNormal() = default;
ZombieNormal::~ZombieNormal() = default;
