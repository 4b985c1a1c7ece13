/*
 * Gives the class its constructor and destructor, both defaulted.
 */
#include "game/actors/ZombieFast.h"

ZombieFast::ZombieFast() = default;
ZombieFast::~ZombieFast() = default;
