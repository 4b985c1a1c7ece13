#pragma once
// A wall piece of a room: a level object with a picture and nothing else.
#include "game/level/objects/LevelObject.h"

class RoomDecoration : public LevelObject {
 public:
  ~RoomDecoration() override;
  void init(Level* level, vexlo::Vec2f position, LevelObjectPrototype* prototype) override;
};
