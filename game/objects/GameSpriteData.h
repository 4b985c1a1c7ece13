#pragma once
// The private state of a sprite object.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/actions/Speed.h"
#include "game/objects/GameObjectData.h"
#include "game/objects/GameSprite.h"

namespace vexlo {

class GameSpriteData : public GameObjectData {
 public:
  explicit GameSpriteData(std::shared_ptr<engine::Node> engineNode) : GameObjectData(std::move(engineNode)) {}

  std::shared_ptr<engine::Sprite> sprite;  // child of the object's node, anchored at (0, 0)
  // The running animation's speed control, or null.
  std::shared_ptr<engine::Speed> animation;
  GameSprite::SpriteAnchor spriteAnchor = GameSprite::BOTTOM_LEFT;
  Vec2f spriteOffset;
  // Set by a one-shot animation's last step; reported from the next update.
  bool animationEnded = false;
  std::shared_ptr<void> autoRemoveToken;
};

}  // namespace vexlo
