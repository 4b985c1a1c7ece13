#pragma once
// The end of a run after her life reached 0: the world keeps moving for a
// moment, fades away around her, she fades out, and a results screen counts
// the zombies slashed, tells a new record from the old one and offers
// "LEADERBOARD" and "MAIN MENU" (the back key too, from the results on).
// It runs on its own update, whatever state the game scene is in.
#include <memory>
#include <string>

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

  // Phase 0 with its 2 s pause. Called once the members are set.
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

  std::string boxPicture = "GUI/guiBox.png";
  std::string highlightPicture = "GUI/guiBoxHighlight.png";
  int killCount = 0;
  int previousRecord = 0;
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
  int shownCount = 0;
  std::shared_ptr<engine::Layout> panel;
  std::shared_ptr<TextVexlo> titleText;
  std::shared_ptr<TextVexlo> countText;
  std::shared_ptr<TextVexlo> recordText;
  std::shared_ptr<ButtonVexlo> mainMenuButton;
  std::shared_ptr<ButtonVexlo> leaderboardButton;
  bool mainMenuRequested = false;
  std::shared_ptr<void> backKeyToken;
};

}  // namespace vexlo::plugin_Morvalen
