#pragma once
// Shows the in-game windows one at a time, first in, first out. Only the
// front window is built (its init runs when it reaches the front); popped
// windows live until the next update, because they are usually popped from
// one of their own handlers. While anything is queued the game is in its
// "messageState".
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "game/level/LevelMessages.h"

class PlayerData;

namespace vexlo {
class GameObject;
class GameStateMachine;
}  // namespace vexlo

namespace vexlo::plugin_Morvalen {

class GameGuiInterface;

class GuiMessageManager final : public LevelMessages {
 public:
  struct MessageData {
    std::shared_ptr<GameGuiInterface> window;
    // true: the window fills itself in init; false: a GameGuiMessage the
    // manager fills with title, text and icon.
    bool customGui = true;
    std::string title;
    std::string text;
    std::string icon;
    float iconScale = 1.0f;
    std::shared_ptr<void> firstToken;
    std::shared_ptr<void> secondToken;
  };

  GuiMessageManager();
  ~GuiMessageManager();
  GuiMessageManager(const GuiMessageManager&) = delete;
  GuiMessageManager& operator=(const GuiMessageManager&) = delete;

  // The root of every queued window, added to the current scene at `order`.
  void init(int order);
  // Takes ownership.
  void pushMessage(MessageData* data);
  void showMessage(MessageData* data);
  void popMessage();
  // Frees the popped messages.
  void update(float dt);

  void pushMessageWithIcon(std::string title, std::string text, std::string icon, float iconScale,
                           std::function<void()> onClose) override;
  // "Leave building?" once the target is found.
  void pushConfirmExitGuiLevelClear() override;
  // "Leave game?" on the back key.
  void pushConfirmExitGui();
  // The red locker and the vending machine, over the run's inventory; their
  // "Finish" rebuilds the bag, the locker (and the swords) from what they
  // hand back.
  void pushLockerGui() override;
  void pushSodaGui() override;
  PlayerInventory* runInventory() const override;

  bool isEmpty() const { return queue.empty(); }
  std::size_t queuedCount() const { return queue.size(); }
  std::size_t retiredCount() const { return retiredMessages.size(); }
  GameGuiInterface* front() const;
  std::shared_ptr<GameObject> getRoot() const { return root; }

  // What the manager needs of the game scene context, handed over by it:
  // its state machine (a push changes it to "messageState"), the run's
  // player data (the inventory is saved when the last window closes), and
  // the ways a leave dialog acts on the run. "Ok" in "Leave building?"
  // calls showLevelClear (the won run's results) while the dialog is still
  // the front window; without it, it leaves for the main menu.
  GameStateMachine* stateMachine = nullptr;
  PlayerData* playerData = nullptr;
  std::function<void(bool)> setRunExitFlag;
  std::function<void()> requestLeaveToMenu;
  std::function<void()> showLevelClear;

 private:
  void pushConfirm(const std::string& title, const std::string& text, std::function<void()> onOk,
                   std::function<void()> onCancel);

  std::deque<std::unique_ptr<MessageData>> queue;
  std::list<std::unique_ptr<MessageData>> retiredMessages;
  std::shared_ptr<GameObject> root;
};

}  // namespace vexlo::plugin_Morvalen
