#pragma once
// The main menu: a night skyline that scrolls slowly, the logo, "Play",
// "Credits" and "Leaderboard", and the player's gold and death disks.
// "Play" opens the mission window; its "START" fires startEvent with the
// mission building's number of floors.
#include <memory>
#include <string>

#include "game/core/Event.h"
#include "game/objects/GameObject.h"

namespace vexlo::plugin_Morvalen {

class GameMainMenuData;

class GameMainMenu : public GameObject {
 public:
  static std::shared_ptr<GameMainMenu> create();
  ~GameMainMenu() override;

  // Builds every widget from the members below; call once they are set.
  void init();

  std::string boxPicture;
  std::string highlightPicture;
  std::string coinIcon;
  std::string deathDiskIcon;
  int deathDisks = 0;
  int gold = 0;
  int killRecord = 0;
  bool runExitFlag = false;
  Event<void(int)> startEvent;

  GameMainMenuData* menuData();

 private:
  explicit GameMainMenu(GameMainMenuData* data);
};

}  // namespace vexlo::plugin_Morvalen
