/*
 * Holds the button and icon built by InteractionBalloon::init(); both are null until then.
 */
#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/objects/GameObjectData.h"

namespace vexlo::plugin_Morvalen {

class InteractionBalloonData : public GameObjectData {
 public:
  using GameObjectData::GameObjectData;
  std::shared_ptr<engine::Button> button;
  std::shared_ptr<engine::Sprite> icon;
};

}  // namespace vexlo::plugin_Morvalen
