#pragma once
// The sword's power bar of the top HUD: bright with its fill while a slash is
// drawn and shrinking as the drawing spends power, dim and empty otherwise.
#include <memory>

#include "game/objects/Vec2f.h"

class PlayerData;

namespace vexlo {
class GameSprite;
}

namespace vexlo::plugin_Morvalen {

class TopHud;

class TopHudPowerBar {
 public:
  TopHudPowerBar();
  ~TopHudPowerBar();
  TopHudPowerBar(const TopHudPowerBar&) = delete;
  TopHudPowerBar& operator=(const TopHudPowerBar&) = delete;

  void init(TopHud* hud, int order);
  void setPosition(Vec2f p);
  void setWidth(int w);
  void setVal(int v);
  // fraction of the full width, 0..1.
  void updateBar(float fraction);
  void activate();
  void deactivate();
  void connectPlayerData(PlayerData* data);
  void update(float dt);

  std::shared_ptr<GameSprite> background;
  std::shared_ptr<GameSprite> leftCap;
  std::shared_ptr<GameSprite> rightCap;
  std::shared_ptr<GameSprite> fill;
  int width = 0;
  int fullWidth = 175;
  int value = 0;
  PlayerData* playerData = nullptr;
  std::shared_ptr<void> activatedToken;
  std::shared_ptr<void> deactivatedToken;
};

}  // namespace vexlo::plugin_Morvalen
