#pragma once
// Furniture a slash cuts apart: chairs, classroom tables, fountains, trash
// cans, potted trees, roadblocks. Loose things may lie on it.
#include <memory>
#include <string>
#include <vector>

#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/prototypes/ShadowData.h"
#include "game/objects/geometry/Rect.h"
#include "game/objects/geometry/Vec2f.h"

class FlyingObjectPrototype;

class CuttableObjectPrototype : public LevelObjectPrototype {
 public:
  enum Type {
    DeskChair = 0,
    ClassRoomTable = 1,
    WaterFountain = 2,
    TrashCan = 3,
    PottedTree = 4,
    Roadblock = 5,
  };

  // Any other value gives an empty picture and default members.
  static std::unique_ptr<CuttableObjectPrototype> create(Type type);

  std::string picture;
  vexlo::Vec2f spriteOffset;
  // A point of the cut line, in the sprite object's coordinates.
  vexlo::Vec2f cutOrigin;
  // Hit area relative to the tile's ground position (before positionOffset).
  vexlo::Rect rect;
  vexlo::Vec2f positionOffset;
  // The loose things lying on it (owned by their cells).
  std::vector<FlyingObjectPrototype*> attached;
  bool hasShadow = false;
  ShadowData shadow;
  vexlo::Vec2f shadowOffset;
};
