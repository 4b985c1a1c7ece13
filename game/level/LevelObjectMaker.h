#pragma once
// The live object for a furniture prototype, by the prototype's class:
// blocking, cuttable (chairs included), flying, hazard and wall prototypes.
// Other prototypes (zombies) are not furniture: null. The object is not yet
// initialised; the room calls init, after which the level owns it.
class LevelObject;
class LevelObjectPrototype;

class LevelObjectMaker {
 public:
  static LevelObject* makeFurniture(LevelObjectPrototype* prototype);
};
