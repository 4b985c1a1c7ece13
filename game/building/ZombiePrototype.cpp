/*
 * Defines the zombie prototype's destructor, which does no extra work.
 */
#include "game/building/ZombiePrototype.h"

ZombiePrototype::~ZombiePrototype() = default;
