/*
 * Keeps the defaulted constructor and destructor out of the header.
 */
#include "game/actors/ZombieNormal.h"

ZombieNormal::ZombieNormal() = default;
ZombieNormal::~ZombieNormal() = default;
