#pragma once
// The end of a run after her life reached 0: the world keeps moving for a
// moment, fades away around her, she fades out, and a results screen counts
// the zombies slashed, tells a new record from the old one and offers
// "LEADERBOARD" and "MAIN MENU" (the back key too, from the results on).
// Under the count the results tell the floor reached, the gold earned and
// the time, and the seed in small type.
//
// A won run (she left the building with the target found) ends through the
// same sequence without its pause: the world and she fade at once, and the
// results read "MISSION COMPLETE" with the floors climbed above the count
// and her death disks beside the gold and the time.
// It runs on its own update, whatever state the game scene is in.
#include <memory>
#include <string>
#include <vector>

#include "game/core/Event.h"
#include "game/objects/GameObject.h"

namespace engine {
class Layout;
}

namespace vexlo {
class ButtonVexlo;
class TextVexlo;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class GameGameOverSequence : public GameObject {
 public:
  static std::shared_ptr<GameGameOverSequence> create();
  ~GameGameOverSequence() override;

  // Phase 0 with its 2 s pause (phase 1 for a won run). Called once the
  // members are set.
  void init();
  void update(float dt) override;

  // What "LEADERBOARD" does: the larger of this run's kills and the old
  // record goes to the board, which is then shown.
  void showLeaderboard();
  void requestMainMenu() { mainMenuRequested = true; }

  int getPhase() const { return phase; }
  float getPhaseTimer() const { return timer; }
  int getShownCount() const { return shownCount; }
  TextVexlo* getTitleText() const { return titleText.get(); }
  TextVexlo* getCountText() const { return countText.get(); }
  TextVexlo* getRecordText() const { return recordText.get(); }
  ButtonVexlo* getMainMenuButton() const { return mainMenuButton.get(); }
  ButtonVexlo* getLeaderboardButton() const { return leaderboardButton.get(); }
  // "N  floors climbed" of a won run; null for a lost one.
  TextVexlo* getFloorsText() const { return floorsText.get(); }
  // The lines under the record, top to bottom.
  const std::vector<std::shared_ptr<TextVexlo>>& getStatTexts() const { return statTexts; }
  TextVexlo* getSeedText() const { return seedText.get(); }

  std::string boxPicture = "GUI/guiBox.png";
  std::string highlightPicture = "GUI/guiBoxHighlight.png";
  int killCount = 0;
  int previousRecord = 0;
  bool won = false;
  int floorReached = 0;  // the highest floor, 0 for the Lobby
  int goldEarned = 0;
  int seconds = 0;       // the run's length
  int deathDisks = 0;    // all she holds, this run's included
  std::string seed;      // not shown when empty
  std::shared_ptr<GameObject> player;
  std::shared_ptr<GameObject> floorLayer;
  std::shared_ptr<GameObject> floorOverlayLayer;
  std::shared_ptr<GameObject> objectsLayer;
  std::shared_ptr<GameObject> overlayLayer;
  // She has faded out: the world may stop.
  Event<void()> onPlayerFaded;
  // "MAIN MENU" or the back key.
  Event<void()> onMainMenu;

 private:
  using GameObject::GameObject;

  // Every sprite of the four layers but hers gets `opacity`, or is hidden.
  void fadeWorld(int opacity, bool hide);
  void buildResults();
  void showCount(int count);

  int phase = 0;
  float timer = 0.0f;
  int resultsFontsPrepared = 0;  // steps of gui::prepareTextStyles(Results) done
  int shownCount = 0;
  std::shared_ptr<engine::Layout> panel;
  std::shared_ptr<TextVexlo> titleText;
  std::shared_ptr<TextVexlo> countText;
  std::shared_ptr<TextVexlo> recordText;
  std::shared_ptr<TextVexlo> floorsText;
  std::vector<std::shared_ptr<TextVexlo>> statTexts;
  std::shared_ptr<TextVexlo> seedText;
  std::shared_ptr<ButtonVexlo> mainMenuButton;
  std::shared_ptr<ButtonVexlo> leaderboardButton;
  bool mainMenuRequested = false;
  std::shared_ptr<void> backKeyToken;
};

}  // namespace vexlo::plugin_Morvalen
