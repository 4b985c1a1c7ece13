#pragma once
// Keeps a point (the player) in the middle of the stage by moving the level's
// four layers and its collision manager, with an exponential approach to the
// target and a decaying shake.
#include "game/objects/geometry/Rect.h"
#include "game/objects/geometry/Size.h"
#include "game/objects/geometry/Vec2f.h"

class Level;

class Camera {
 public:
  // Places the layers at once, so the position is centred before the first update.
  void init(Level* level, vexlo::Vec2f position, vexlo::Rect bounds);
  void update(float dt);
  // Energies do not add up: the stronger one wins.
  void pushShakeEnergy(float energy);
  void refreshCamera();
  vexlo::Rect getFieldOfView() const;

  Level* level = nullptr;
  vexlo::Vec2f position;
  bool moving = false;
  // An empty rectangle means no limit.
  vexlo::Rect bounds;
  // Written directly by the owner.
  vexlo::Vec2f target;
  vexlo::Size viewSize;
  float followRate = 10.0f;
  float speed = 0.0f;
  float shakeEnergy = 0.0f;
  float shakeTime = 0.0f;

 private:
  vexlo::Vec2f limited(vexlo::Vec2f p) const;
};
