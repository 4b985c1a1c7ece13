#include "game/level/LevelObjectPrototype.h"

#include "game/level/InteractionTarget.h"

LevelObjectPrototype::~LevelObjectPrototype() = default;
