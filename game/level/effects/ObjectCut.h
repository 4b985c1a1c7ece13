#pragma once
// A slashed piece of furniture falling apart: its picture is cut in two along
// the slash, the upper piece slides a few pixels along it, then both pieces
// blink for a second and vanish. The owner adds the effect as a child of the
// cut sprite object at (0, 0) and removes the object on onFinished.
#include <memory>

#include "game/core/Event.h"
#include "game/objects/GameObject.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class GameSprite;
}

namespace vexlo::plugin_Morvalen {

class ObjectCutData;

class ObjectCut : public GameObject {
 public:
  // cutOrigin and slash define the cut line, in sprite's coordinates.
  static std::shared_ptr<ObjectCut> create(GameSprite* sprite, Vec2f cutOrigin, Vec2f slash);

  // Fired once, when the pieces have vanished.
  Event<void()> onFinished;

  ObjectCutData* cutData() const;

 protected:
  explicit ObjectCut(ObjectCutData* data);
};

}  // namespace vexlo::plugin_Morvalen
