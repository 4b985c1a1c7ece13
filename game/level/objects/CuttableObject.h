#pragma once
// Furniture a slash cuts apart. Once cut it neither blocks walking nor can
// be hit again; its loose things fall to the floor, its prototype leaves its
// cell for good, and when the cut effect ends the object leaves the level.
#include <memory>

#include "game/level/objects/LevelObject.h"
#include "game/objects/geometry/Rect.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo::plugin_Morvalen {
class ObjectCut;
}
class Tile;

class CuttableObject : public LevelObject {
 public:
  CuttableObject();
  ~CuttableObject() override;

  // From a CuttableObjectPrototype; any other prototype makes a bare object.
  void init(Level* level, vexlo::Vec2f position, LevelObjectPrototype* prototype) override;
  // slash: the slash segment that hit it. A second cut is ignored.
  void cut(vexlo::Vec2f slash);
  // The tile it was registered on while that tile is still in the level: a
  // cut piece may outlive its room's tiles by the length of its effect.
  Tile* standingTile() const;

  vexlo::Vec2f cutOrigin;
  Tile* tile = nullptr;
  // Hit area relative to the tile's ground position.
  vexlo::Rect rect;
  std::shared_ptr<vexlo::plugin_Morvalen::ObjectCut> cutEffect;
  std::shared_ptr<void> cutEndToken;
  bool isCut = false;

 private:
  void freeAttachedThings();
  int tileCol = 0;
  int tileRow = 0;
  void cutEnded();
};
