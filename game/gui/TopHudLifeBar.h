#pragma once
// The life bar of the top HUD: one value unit is one stage unit. After a
// change a strip between the old and the new value (red after damage, white
// after healing) closes by one unit per frame.
#include <memory>

#include "game/objects/Vec2f.h"

class PlayerData;

namespace vexlo {
class GameSprite;
}

namespace vexlo::plugin_Morvalen {

class TopHud;

class TopHudLifeBar {
 public:
  TopHudLifeBar();
  ~TopHudLifeBar();
  TopHudLifeBar(const TopHudLifeBar&) = delete;
  TopHudLifeBar& operator=(const TopHudLifeBar&) = delete;

  void init(TopHud* hud, int order);
  void setPosition(Vec2f p);
  void setWidth(int w);
  void setVal(int v);
  void connectPlayerData(PlayerData* data);
  void update(float dt);

  std::shared_ptr<GameSprite> background;
  std::shared_ptr<GameSprite> leftCap;
  std::shared_ptr<GameSprite> rightCap;
  std::shared_ptr<GameSprite> fill;
  std::shared_ptr<GameSprite> change;
  PlayerData* playerData = nullptr;
  std::shared_ptr<void> lifeToken;
  int width = 0;
  int value = 0;
  int shownValue = 0;
};

}  // namespace vexlo::plugin_Morvalen
