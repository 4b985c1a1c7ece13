#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextField.h"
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
  explicit GameMainMenuData(std::shared_ptr<engine::Node> engineNode) : GameObjectData(std::move(engineNode)) {}

  // The full-stage mission panel: a new random building lights up floor by
  // floor and names the target's floor; "START" and "Back".
  void putMissionWindow();
  // The same for a seed the player chose (typed, or the day's: then
  // `dailyDate` names the day); nullopt draws a new one.
  void putMissionWindowFor(std::optional<std::uint32_t> chosenSeed, std::string dailyDate = {});
  // The building's floors for a seed, as the mission window draws them.
  static int floorsForSeed(std::uint32_t seed);
  // A typed seed: digits only, at most the largest seed; nullopt and the
  // message to show for anything else.
  static std::optional<std::uint32_t> parseSeed(const std::string& text, std::string* error);
  // The seed line becomes a text field; Return (or a tap elsewhere) takes it.
  void editSeed();
  void finishSeedEntry();
  void showSeedError(const std::string& text);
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
  std::string missionDaily;       // its day when it is the daily run
  std::shared_ptr<ButtonVexlo> seedButtonNode;
  std::shared_ptr<engine::TextField> seedField;
  std::shared_ptr<engine::Node> seedFieldBox;
  std::shared_ptr<engine::Node> seedError;
  std::shared_ptr<engine::TextField> retiredField;
  std::string pendingSeedText;
  bool seedEntryDone = false;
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
