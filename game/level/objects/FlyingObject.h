#pragma once
// A small loose thing (paper, a book, a backpack, a bucket). It lies on its
// furniture until that is cut, then on the floor, where the player's dash
// kicks it: it slides, spins and slows down, and never leaves its room.
#include "game/level/objects/LevelObject.h"
#include "game/objects/geometry/Vec2f.h"

class FlyingObject : public LevelObject {
 public:
  // From a FlyingObjectPrototype; any other prototype makes a bare object.
  void init(Level* level, vexlo::Vec2f position, LevelObjectPrototype* prototype) override;
  // Per frame, from the room that holds it.
  void update(float dt);
  // Off the furniture and onto the floor, where it can be kicked.
  void detachCutObj();
  // The kick of a dash passing within kickRadius: along the slash, faster
  // the lighter it is.
  void kick(vexlo::Vec2f slashDirection);

  bool moving = false;
  float kickRadius = 0.0f;
  float weight = 0.0f;
  float spin = 0.0f;
  float friction = 0.0f;
  float flutter = 0.0f;
  float phase = 0.0f;
  float speed = 0.0f;      // pixels per second
  vexlo::Vec2f direction;  // unit
  LevelObject* attachedTo = nullptr;

 private:
  // The dashing player's slash direction when she is within kickRadius.
  bool kickedNow(vexlo::Vec2f& slashDirection) const;
  bool canMoveTo(vexlo::Vec2f from, vexlo::Vec2f to) const;
};
