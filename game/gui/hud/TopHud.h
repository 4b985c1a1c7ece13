#pragma once
// The top HUD of a run: in the top-left corner the girl's face, the life bar,
// the power bar and the name of the floor she stands on.
#include <memory>
#include <string>
#include <vector>

#include "game/core/Event.h"

class Player;
class PlayerData;

namespace vexlo {
class GameObject;
class GameTextLabel;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class GameTopHudFace;
class TopHudLifeBar;
class TopHudPowerBar;

class TopHud {
 public:
  TopHud();
  ~TopHud();
  TopHud(const TopHud&) = delete;
  TopHud& operator=(const TopHud&) = delete;

  // Builds the parts under a root added to the current scene at `order`.
  void init(int order);
  // The context hands over its floor-change event right after init (it
  // alone knows its own type); the label follows every floor it reports.
  void connectFloorChange(Event<void(int)>& onFloorChange);
  void connectPlayerData(PlayerData* data);
  // The face follows the states of the player's machine.
  void connectPlayer(Player* player);
  void update(float dt);

  void showFloor(int floor);
  // "Lobby" for 0, else "1st floor", "2nd floor", "3rd floor", "4th floor"...
  static std::string floorName(int floor);

  std::shared_ptr<GameObject> root;
  int faceOrder = 50;
  int powerBarOrder = 150;
  int lifeBarOrder = 150;
  int labelOrder = 150;
  std::shared_ptr<GameTopHudFace> face;
  std::unique_ptr<TopHudPowerBar> powerBar;
  std::unique_ptr<TopHudLifeBar> lifeBar;
  PlayerData* playerData = nullptr;
  std::vector<std::shared_ptr<void>> playerStateTokens;
  std::shared_ptr<GameTextLabel> floorLabel;
  // What the floor label shows.
  std::string floorText;
  std::shared_ptr<void> floorToken;
};

}  // namespace vexlo::plugin_Morvalen
