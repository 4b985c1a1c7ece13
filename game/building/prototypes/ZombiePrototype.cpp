/*
 * Defines the zombie record's destructor; its type is a plain number.
 */
#include "game/building/prototypes/ZombiePrototype.h"

ZombiePrototype::~ZombiePrototype() = default;
