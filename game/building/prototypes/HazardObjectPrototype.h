#pragma once
// A floor hazard: live wires, spikes, goo. Each plays its animation a little
// out of step with its neighbours.
#include <memory>
#include <string>

#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/prototypes/ShadowData.h"
#include "game/objects/geometry/Vec2f.h"

class HazardObjectPrototype : public LevelObjectPrototype {
 public:
  enum Type { Wires = 0, Spikes = 1, Goo = 2 };

  // The frame time is drawn from the process-wide lrand48, not the building's
  // seeded generator: it is decoration. Any other value gives an empty picture.
  static std::unique_ptr<HazardObjectPrototype> create(Type type);

  std::string picture;
  float animationSpeed = 0.0f;
  vexlo::Vec2f spriteOffset;
  vexlo::Vec2f positionOffset;
  std::string sound;  // played when it hurts the player; may be empty
  bool hasShadow = false;
  ShadowData shadow;
  vexlo::Vec2f shadowOffset;
};
