/*
 * Passes init straight on to LevelObject, adding no behaviour to a wall piece.
 */
#include "game/level/decorators/RoomDecoration.h"

RoomDecoration::~RoomDecoration() = default;

void RoomDecoration::init(Level* level, vexlo::Vec2f position, LevelObjectPrototype* prototype) {
  LevelObject::init(level, position, prototype);
}
