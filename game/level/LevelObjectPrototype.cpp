/*
 * Keeps the virtual destructor out of line, so deleting through a base pointer reaches the derived
 * prototype.
 */
#include "game/level/LevelObjectPrototype.h"

LevelObjectPrototype::~LevelObjectPrototype() = default;
