/*
 * Defines the defaulted virtual destructor, which leaves the raw parent alone.
 */
#include "game/level/FlyingObjectPrototype.h"

FlyingObjectPrototype::~FlyingObjectPrototype() = default;
