/*
 * Defines the virtual destructor that lets base pointers destroy derived prototypes.
 */
#include "game/building/prototypes/LevelObjectPrototype.h"

LevelObjectPrototype::~LevelObjectPrototype() = default;
