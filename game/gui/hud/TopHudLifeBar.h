#pragma once
// The life bar of the top HUD: one value unit is one stage unit. After a
// change a strip between the old and the new value (red after damage, white
// after healing) closes by one unit per frame.
#include <memory>

#include "game/gui/hud/TopHudBar.h"
#include "game/objects/geometry/Vec2f.h"

class PlayerData;

namespace vexlo {
class GameSprite;
}

namespace vexlo::plugin_Morvalen {

class TopHud;

class TopHudLifeBar : public TopHudBar {
 public:
  TopHudLifeBar();
  ~TopHudLifeBar() override;

  void init(TopHud* hud, int order);
  void setPosition(Vec2f p) override;
  void connectPlayerData(PlayerData* data);
  void update(float dt);

  std::shared_ptr<GameSprite> change;
  PlayerData* playerData = nullptr;
  std::shared_ptr<void> lifeToken;
  int shownValue = 0;
};

}  // namespace vexlo::plugin_Morvalen
