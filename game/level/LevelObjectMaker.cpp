#include "game/level/LevelObjectMaker.h"

#include "game/level/BlockingObject.h"
#include "game/level/BlockingObjectPrototype.h"
#include "game/level/CuttableObject.h"
#include "game/level/CuttableObjectPrototype.h"
#include "game/level/FlyingObject.h"
#include "game/level/FlyingObjectPrototype.h"
#include "game/level/HazardObject.h"
#include "game/level/HazardObjectPrototype.h"
#include "game/level/WallObject.h"
#include "game/level/WallObjectPrototype.h"

LevelObject* LevelObjectMaker::makeFurniture(LevelObjectPrototype* prototype) {
  if (dynamic_cast<BlockingObjectPrototype*>(prototype)) return new BlockingObject();
  if (dynamic_cast<CuttableObjectPrototype*>(prototype)) return new CuttableObject();
  if (dynamic_cast<FlyingObjectPrototype*>(prototype)) return new FlyingObject();
  if (dynamic_cast<HazardObjectPrototype*>(prototype)) return new HazardObject();
  if (dynamic_cast<WallObjectPrototype*>(prototype)) return new WallObject();
  return nullptr;
}
