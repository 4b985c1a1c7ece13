#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Layout.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/gui/menu/BuildingDrawNode.h"
#include "game/objects/GameDrawRectangle.h"
#include "game/objects/GameDrawRectangleGrad.h"
#include "game/objects/GameObjectData.h"

namespace vexlo::plugin_Morvalen {

class GameMainMenu;
class GameGuiSettings;

class GameMainMenuData : public GameObjectData {
 public:
  explicit GameMainMenuData(std::shared_ptr<engine::Node> node) : GameObjectData(std::move(node)) {}

  // The full-stage mission panel: a new random building lights up floor by
  // floor and names the target's floor; "START" and "Back".
  void putMissionWindow();
  // The full-stage credits panel with its "Back".
  void putCreditsWindow();
  // The settings window (GameGuiSettings) as the open window.
  void putSettingsWindow();
  // Removes the open window, if any; false when none was open.
  bool closeWindow();

  GameMainMenu* menu = nullptr;
  std::shared_ptr<ButtonVexlo> playButton;
  std::shared_ptr<ButtonVexlo> goldPlate;
  std::shared_ptr<ButtonVexlo> deathDiskPlate;
  std::shared_ptr<ButtonVexlo> creditsButton;
  std::shared_ptr<ButtonVexlo> leaderboardButton;
  std::shared_ptr<ButtonVexlo> settingsButton;
  // The settings window while it is the open window (its panel is openWindow).
  std::shared_ptr<GameGuiSettings> settingsWindow;
  std::shared_ptr<GameGuiSettings> retiredSettings;
  std::shared_ptr<engine::Sprite> logoZ, logoR, logoB;
  std::shared_ptr<GameDrawRectangleGrad> groundGradient;
  std::shared_ptr<GameDrawRectangle> groundStrip;
  std::vector<std::shared_ptr<GameDrawRectangleGrad>> foreground;
  std::vector<BuildingDrawNode*> backRow;
  std::vector<BuildingDrawNode*> frontRow;
  float flickerTimer = 0.0f;
  int missionFloors = 0;
  std::uint32_t missionSeed = 0;  // the seed of the run "START" plays
  int rowsLit = 0;
  std::shared_ptr<BuildingDrawNode> missionBuilding;
  std::shared_ptr<ButtonVexlo> startButton;
  std::shared_ptr<engine::Layout> openWindow;
  // A closed window lives on until the menu's next update: it is usually
  // closed from a click on one of its own buttons.
  std::shared_ptr<engine::Layout> retiredWindow;
  std::function<void(int)> startCallback;
  std::shared_ptr<void> backKeyToken;
  std::shared_ptr<void> updateToken;

  // Lights the next row of the mission building; done once every row is lit.
  void showWins();
  // One random front-row and one random back-row building change a few windows.
  void flicker();
};

}  // namespace vexlo::plugin_Morvalen
