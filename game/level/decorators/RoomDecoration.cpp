/*
 * Forwards set-up unchanged to LevelObject, as a wall piece adds nothing itself.
 */
#include "game/level/decorators/RoomDecoration.h"

RoomDecoration::~RoomDecoration() = default;

void RoomDecoration::init(Level* owner, vexlo::Vec2f position, LevelObjectPrototype* objectPrototype) {
  LevelObject::init(owner, position, objectPrototype);
}
