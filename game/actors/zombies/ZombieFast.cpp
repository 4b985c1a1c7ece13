/*
 * Defaulted constructor and destructor; this class adds no behaviour to Zombie.
 */
#include "game/actors/zombies/ZombieFast.h"

ZombieFast::ZombieFast() = default;
ZombieFast::~ZombieFast() = default;
