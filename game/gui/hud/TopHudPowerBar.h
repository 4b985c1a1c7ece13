#pragma once
// The sword's power bar of the top HUD: bright with its fill while a slash is
// drawn and shrinking as the drawing spends power, dim and empty otherwise.
#include <memory>

#include "game/gui/hud/TopHudBar.h"
#include "game/objects/geometry/Vec2f.h"

class PlayerData;

namespace vexlo {
class GameSprite;
}

namespace vexlo::plugin_Morvalen {

class TopHud;

class TopHudPowerBar : public TopHudBar {
 public:
  TopHudPowerBar();
  ~TopHudPowerBar() override;

  void init(TopHud* hud, int order);
  // fraction of the full width, 0..1.
  void updateBar(float fraction);
  void activate();
  void deactivate();
  void connectPlayerData(PlayerData* data);
  void update(float dt);

  int fullWidth = 175;
  PlayerData* playerData = nullptr;
  std::shared_ptr<void> activatedToken;
  std::shared_ptr<void> deactivatedToken;
};

}  // namespace vexlo::plugin_Morvalen
