#pragma once
// The bottom HUD of a run: one square button per item in the bag along the
// bottom edge; tapping a button uses its item. The context and the first
// room's tutorial hide the buttons through the hide level.
#include <list>
#include <memory>

class PlayerData;
class PlayerItem;

namespace vexlo {
class GameObject;
}

namespace vexlo::plugin_Morvalen {

class GameItemButton;

class BottomHud {
 public:
  // One button and the item it shows.
  struct BottomButton {
    ~BottomButton();
    // Pressing the button uses its item, with a click.
    void connectPlayerData(PlayerData* data);

    std::shared_ptr<GameItemButton> button;
    PlayerItem* item = nullptr;
    std::shared_ptr<void> pressedToken;
  };

  BottomHud();
  ~BottomHud();
  BottomHud(const BottomHud&) = delete;
  BottomHud& operator=(const BottomHud&) = delete;

  void init(int order);
  void connectPlayerData(PlayerData* data);
  // Brings the buttons in line with the bag and the hide level.
  // Presses the item button of a slot (0 = the first), as a tap on it would;
  // nothing when that slot shows no button.
  void useSlot(int slot);
  void updateButtons();
  // Frees the buttons taken off the screen.
  void update(float dt);

  std::shared_ptr<GameObject> root;
  std::list<std::unique_ptr<BottomButton>> buttons;
  std::list<std::unique_ptr<BottomButton>> retiredButtons;
  std::shared_ptr<void> bagToken;
  PlayerData* playerData = nullptr;
  // 0: buttons shown; anything else: none.
  int hideLevel = 2;
  // What the hide level returns to when play resumes.
  int savedHideLevel = 2;

 private:
  void retire(std::unique_ptr<BottomButton> button);
  float stageWidth() const;
};

}  // namespace vexlo::plugin_Morvalen
