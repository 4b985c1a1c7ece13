#pragma once
// Live things from generation's data. makeFurniture: the live object for a
// furniture prototype, by the prototype's class: blocking, cuttable (chairs
// included), flying, hazard and wall prototypes. Other prototypes (zombies)
// are not furniture: null. The object is not yet initialised; the room calls
// init, after which the level owns it. makeInteractionTarget: the target of
// the kind generation chose, with its settings.
#include <memory>

class InteractionTarget;
class LevelObject;
class LevelObjectPrototype;
struct InteractionSetup;

class LevelObjectMaker {
 public:
  static LevelObject* makeFurniture(LevelObjectPrototype* prototype);
  static std::unique_ptr<InteractionTarget> makeInteractionTarget(const InteractionSetup& setup);
};
