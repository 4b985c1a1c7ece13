#pragma once
// The scene a run is played in: builds the level from the stored mission,
// the player and her run data with the saved inventory, the window queue,
// the gold counter and the camera; drives them through "gameState",
// "messageState" and "pausedState"; and, when asked to leave, saves the
// stored entries, sends the kill record once and returns to the main menu.
// Gold and items are also committed whenever they change (at most once a
// second), so that a crash or a killed browser tab loses none of them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Event.h"
#include "game/core/GameStateMachine.h"
#include "game/level/LevelContext.h"

class Camera;
class Level;
class Player;
class PlayerData;
class PlayerPersistentData_Morvalen;
class Zombie;

namespace vexlo {
class ButtonVexlo;
class GameObject;
class GameState;
}

namespace vexlo::plugin_Morvalen {
class BottomHud;
class DirectControls;
class FloorMapRecord;
class Lessons;
class FloorMapWindow;
class GameGameOverSequence;
class GameGuiGoldDisplay;
class GamePauseWindow;
class GuiMessageManager;
class TopHud;
}  // namespace vexlo::plugin_Morvalen

class GameSceneContext : public LevelContext {
 public:
  // Without a seed the building comes from the clock, as every run's does;
  // without a floor count it has the stored mission's floors.
  explicit GameSceneContext(std::optional<int> seed = std::nullopt,
                            std::optional<int> floorCount = std::nullopt);
  ~GameSceneContext() override;
  GameSceneContext(const GameSceneContext&) = delete;
  GameSceneContext& operator=(const GameSceneContext&) = delete;

  void init() override;
  void update(float dt) override;
  vexlo::Vec2f getPlayerPos() override;
  Tile* getPlayerTile() override;
  LevelMessages* levelMessages() override;
  void shakeCamera(float energy) override;
  void watchForTheRun(Room& room) override;

  // "Inventory full" when an item goes to the locker.
  void configMessages();
  // The leave dialogs and the game-over sequence ask for the main menu; the
  // run is left at the start of the next update.
  void requestLeave();
  // Opens the floor map over the run (the world waits); nothing while
  // another window is open.
  void openMap();
  bool isMapOpen() const;
  const vexlo::plugin_Morvalen::FloorMapRecord* getMapRecord() const { return mapRecord.get(); }
  vexlo::plugin_Morvalen::Lessons* getLessons() const { return lessons.get(); }
  std::shared_ptr<vexlo::plugin_Morvalen::FloorMapWindow> getMapWindow() const { return mapWindow.lock(); }
  // "Ok" in "Leave building?": the world stops, the dialog closes and the
  // won run's results play (the game-over sequence's, as a win); the run is
  // left from their "MAIN MENU".
  void showLevelClear();
  // Quitting mid-run keeps what leaving the run keeps: gold, items and the
  // kill record, with the record sent to the leaderboard once.
  bool saveOnQuit() override;
  // Commits the run's gold and items (the stored gold and inventory, then a
  // flush) without ending anything: a page being hidden does it.
  bool commitProgress();
  // Seconds between two commits of changed gold or items, at least.
  static constexpr float kCommitSpacing = 1.0f;

  // The pause window (the P key, the pause button in the HUD's corner, the
  // window losing the focus): the whole scene stands still under it and
  // the world's music and sounds wait, so the run goes on exactly where it
  // stopped. False when the run cannot pause now (dying, leaving, paused).
  bool openPause();
  void resume();
  bool isPaused() const { return pauseWindow != nullptr; }
  bool pauseOnFocusLoss() override;
  vexlo::plugin_Morvalen::GamePauseWindow* getPauseWindow() const { return pauseWindow.get(); }
  vexlo::ButtonVexlo* getPauseButton() const { return pauseButton.get(); }
  static constexpr int kPauseKey = 40 + ('p' - 'a');  // engine::kKeyA + 15

  Level* getLevel() const { return level.get(); }
  Player* getPlayer() const { return player; }
  PlayerData* getPlayerData() const { return playerData.get(); }
  Camera* getCamera() const { return camera.get(); }
  vexlo::plugin_Morvalen::GuiMessageManager* getMessageManager() const { return messageManager.get(); }
  vexlo::plugin_Morvalen::GameGuiGoldDisplay* getGoldDisplay() const { return goldDisplay.get(); }
  vexlo::plugin_Morvalen::GameGameOverSequence* getGameOverSequence() const { return gameOverSequence.get(); }
  // The highest floor she reached in this run.
  int getHighestFloor() const { return highestFloor; }
  // Game time of the run so far, without "pausedState"; it stops when she
  // dies or leaves the building.
  float getRunSeconds() const { return runSeconds; }
  // She left the building with the target found.
  bool isRunWon() const { return runWon; }
  vexlo::plugin_Morvalen::TopHud* getTopHud() const { return topHud.get(); }
  vexlo::plugin_Morvalen::BottomHud* getBottomHud() const { return bottomHud.get(); }
  vexlo::GameStateMachine& getStateMachine() { return stateMachine; }
  vexlo::GameState* getGameState() const { return gameState; }
  vexlo::GameState* getMessageState() const { return messageState; }
  vexlo::GameState* getPausedState() const { return pausedState; }
  bool isLeaderboardSubmitted() const { return leaderboardSubmitted; }
  int getSeed() const { return seed; }
  int getFloorCount() const { return floorCount; }

  bool leaveRequested = false;
  // 0: the main menu, the only place a run is left towards.
  int leaveTarget = 0;
  // Fired with the floor the player now stands on; 0 when the run starts.
  Event<void(int)> onFloorChange;
  // Fired when the results take over (she died or left the building),
  // before the results are built.
  Event<void()> onRunOver;

 protected:
  // The developer scenes stand in for a run played this far.
  void setRunProgress(int floorReached, float seconds) {
    highestFloor = floorReached;
    runSeconds = seconds;
  }

 private:
  void leave();
  // What leaving the run saves, flushed; false when it could not be written.
  bool saveRun();
  void onPlayerDeath();
  // The results of a lost or a won run: the sequence, the record and the board.
  void showResults(bool won);
  void checkFloorChange();
  void showFloorPreset();
  static PlayerPersistentData_Morvalen* storedData();
  // What commitProgress keeps: gold, and the names of the items in the bag
  // and in the locker.
  struct Progress {
    int gold = 0;
    std::vector<std::string> bag, locker;
    bool operator==(const Progress&) const = default;
  };
  // Commits when the gold or the items differ from the last commit and the
  // spacing has passed since it.
  void commitChanges(float dt);
  bool progressDiffers() const;
  Progress currentProgress() const;

  bool leaderboardSubmitted = false;
  int seed = 0;
  int floorCount = 6;
  std::unique_ptr<PlayerData> playerData;
  std::unique_ptr<Camera> camera;
  std::unique_ptr<Level> level;
  Player* player = nullptr;
  std::vector<Zombie*> zombiesUpdating_;  // the zombies one frame updates
  vexlo::GameStateMachine stateMachine;
  vexlo::GameState* gameState = nullptr;
  vexlo::GameState* messageState = nullptr;
  vexlo::GameState* pausedState = nullptr;
  std::shared_ptr<void> gameEnterToken;
  std::shared_ptr<void> gameUpdateToken;
  std::shared_ptr<void> gameExitToken;
  std::shared_ptr<void> pausedEnterToken;
  std::shared_ptr<void> messageEnterToken;
  std::shared_ptr<void> messageUpdateToken;
  std::shared_ptr<void> deathToken;
  // Lists the run on the local board of best runs, once.
  void recordRun();

  int gameOverOrder = 15;
  std::shared_ptr<vexlo::plugin_Morvalen::GameGameOverSequence> gameOverSequence;
  std::shared_ptr<void> playerFadedToken;
  std::shared_ptr<void> mainMenuToken;
  bool runRecorded = false;
  int highestFloor = 0;
  float runSeconds = 0.0f;
  bool runOver = false;
  bool runWon = false;
  std::unique_ptr<vexlo::plugin_Morvalen::TopHud> topHud;
  std::unique_ptr<vexlo::plugin_Morvalen::BottomHud> bottomHud;
  // Keys and a gamepad, as touches.
  std::unique_ptr<vexlo::plugin_Morvalen::DirectControls> controls;
  // What she has seen of each floor, and the map drawn from it.
  std::unique_ptr<vexlo::plugin_Morvalen::FloorMapRecord> mapRecord;
  std::weak_ptr<vexlo::plugin_Morvalen::FloorMapWindow> mapWindow;
  std::shared_ptr<void> mapButton;
  std::shared_ptr<void> mapKeyToken;
  std::shared_ptr<void> mapRunOverToken;
  // The one-time notes, and the layer they show on.
  std::unique_ptr<vexlo::plugin_Morvalen::Lessons> lessons;
  std::unique_ptr<vexlo::plugin_Morvalen::GuiMessageManager> messageManager;
  std::shared_ptr<void> inventoryFullToken;
  std::shared_ptr<vexlo::plugin_Morvalen::GameGuiGoldDisplay> goldDisplay;
  std::shared_ptr<void> goldToken;
  std::shared_ptr<void> backKeyToken;
  std::shared_ptr<vexlo::plugin_Morvalen::GamePauseWindow> pauseWindow;
  std::shared_ptr<vexlo::GameObject> pauseButtonHolder;
  std::shared_ptr<vexlo::ButtonVexlo> pauseButton;
  std::shared_ptr<void> pauseKeyToken;
  std::shared_ptr<void> resumeToken;
  std::shared_ptr<void> leaveRunToken;
  bool inputBeforePause = false;
  void makePauseButton();
  void closePauseWindow();
  // The floor's grading fades in once the colour presets are loaded.
  bool presetShown = false;
  int currentFloor = 0;
  std::optional<Progress> committed;
  float sinceCommit = kCommitSpacing;
};
