#pragma once
// Something that stands in the level: furniture, decorations, actors. It is
// made by its room when the room loads and removed when the room is flushed;
// the level owns it from init on.
#include <memory>

#include "game/building/prototypes/ShadowData.h"
#include "game/objects/geometry/Size.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class GameSprite;
}

class Level;
class LevelObjectPrototype;
class Room;

class LevelObject {
 public:
  // The prototypes' record of a shadow.
  using ShadowData = ::ShadowData;

  LevelObject();
  virtual ~LevelObject();
  LevelObject(const LevelObject&) = delete;
  LevelObject& operator=(const LevelObject&) = delete;

  // Makes the sprite at `position`, hands the object to the level (which
  // owns it from now on) and sorts it by its y.
  virtual void init(Level* level, vexlo::Vec2f position, LevelObjectPrototype* prototype);

  // Objects lower on the screen are drawn in front.
  void updateDrawingOrder();
  // A floor overlay of `room`, anchored at its centre; the caller places it.
  void setupShadow(ShadowData data, Room* room);
  void removeShadow();

  // True while the object's room is shown.
  bool active = false;
  Level* level = nullptr;
  std::shared_ptr<vexlo::GameSprite> sprite;
  LevelObjectPrototype* prototype = nullptr;
  std::shared_ptr<vexlo::GameSprite> shadow;
};
