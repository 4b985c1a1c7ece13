#pragma once
// A slain zombie falling apart: its picture is cut in two along the last
// slash, blood sprays along and against the slash while the upper piece
// slides and both pieces darken to black, then the pieces burst into falling
// blood. The owner adds the effect as a child of the zombie's sprite object at
// (0, 0) and removes the zombie on onFinished.
#include <memory>

#include "game/core/Event.h"
#include "game/objects/GameObject.h"
#include "game/objects/geometry/Vec2f.h"

namespace vexlo {
class GameSprite;
}

namespace vexlo::plugin_Morvalen {

class ZombieDeathData;

class ZombieDeath : public GameObject {
 public:
  // cutOrigin and slash define the cut line, in sprite's coordinates.
  static std::shared_ptr<ZombieDeath> create(GameSprite* sprite, Vec2f cutOrigin, Vec2f slash);

  // Fired once, when the first burst of blood has burnt out.
  Event<void()> onFinished;

  ZombieDeathData* deathData() const;

 protected:
  explicit ZombieDeath(ZombieDeathData* data);
};

}  // namespace vexlo::plugin_Morvalen
