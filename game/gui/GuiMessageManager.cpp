#include "game/gui/GuiMessageManager.h"

#include <utility>

#include "engine/base/Log.h"
#include "game/actors/PlayerData.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameSoundManager.h"
#include "game/core/GameStateMachine.h"
#include "game/gui/GameConfirmDialog.h"
#include "game/gui/GameGuiInterface.h"
#include "game/gui/GameGuiMessage.h"
#include "game/objects/GameObject.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

namespace vexlo::plugin_Morvalen {

GuiMessageManager::GuiMessageManager() = default;

GuiMessageManager::~GuiMessageManager() {
  if (root) {
    if (auto parent = root->getParent()) parent->removeChild(root);
  }
}

void GuiMessageManager::init(GameSceneContext* owner, int order) {
  context = owner;
  root = GameObject::create();
  root->setName("GuiMessageManager");
  root->setPosition(0.0f, 0.0f);
  if (std::shared_ptr<GameScene> scene = GameEngine::instance()->getCurrentScene())
    scene->addChild(root, order);
}

GameGuiInterface* GuiMessageManager::front() const {
  return queue.empty() ? nullptr : queue.front()->window.get();
}

void GuiMessageManager::pushMessage(MessageData* data) {
  if (!data) return;
  if (data->window) {
    data->window->highlightPicture = "GUI/guiBoxHighlight.png";
    data->window->boxPicture = "GUI/guiBox.png";
  }
  queue.emplace_back(data);
  if (root && data->window) root->addChild(data->window, 0);
  if (queue.size() == 1) showMessage(data);
  // Every push, also when a window is already showing.
  if (stateMachine) stateMachine->changeState(stateMachine->getStateByLabel("messageState"));
}

void GuiMessageManager::showMessage(MessageData* data) {
  if (!data || !data->window) return;
  data->window->init();
  if (data->customGui) return;
  auto* message = dynamic_cast<GameGuiMessage*>(data->window.get());
  if (!message) return;
  if (!data->title.empty()) message->setMessageTitle(data->title);
  if (!data->icon.empty()) message->setMessageIcon(data->icon, data->iconScale);
  if (!data->text.empty()) message->setMessageText(data->text);
}

void GuiMessageManager::popMessage() {
  if (queue.empty()) return;
  std::unique_ptr<MessageData> popped = std::move(queue.front());
  queue.pop_front();
  if (root && popped->window) root->removeChild(popped->window);
  retiredMessages.push_back(std::move(popped));
  if (!queue.empty()) {
    showMessage(queue.front().get());
    return;
  }
  // Every time the last window closes, the bag and the locker are saved.
  auto* stored = dynamic_cast<PlayerPersistentData_Morvalen*>(GameEngine::instance()->getPlayerData());
  if (stored && playerData && playerData->inventory) stored->savePlayerInventory(*playerData->inventory);
}

void GuiMessageManager::update(float) {
  retiredMessages.clear();
}

void GuiMessageManager::pushMessageWithIcon(std::string title, std::string text, std::string icon,
                                            float iconScale, std::function<void()> onClose) {
  auto* data = new MessageData;
  data->customGui = false;
  auto window = GameGuiMessage::create();
  data->window = window;
  data->firstToken = window->onClose.registerObserver([this, onClose = std::move(onClose)] {
    popMessage();
    if (onClose) onClose();
  });
  data->title = std::move(title);
  data->text = std::move(text);
  data->icon = std::move(icon);
  data->iconScale = iconScale;
  pushMessage(data);
}

void GuiMessageManager::pushConfirm(const std::string& title, const std::string& text,
                                    std::function<void()> onOk, std::function<void()> onCancel) {
  auto* data = new MessageData;
  auto dialog = GameConfirmDialog::create();
  dialog->title = title;
  dialog->text = text;
  dialog->icon = "GUI/info.png";
  dialog->iconScale = 1.0f;
  dialog->confirmLabel = "Ok";
  dialog->cancelLabel = "Cancel";
  data->window = dialog;
  data->firstToken = dialog->onConfirm.registerObserver(std::move(onOk));
  data->secondToken = dialog->onCancel.registerObserver(std::move(onCancel));
  pushMessage(data);
}

void GuiMessageManager::pushConfirmExitGuiLevelClear() {
  // "Ok" does not pop: the run is torn down while the dialog is still in front.
  pushConfirm(
      "Leave building?", "I already found\nwhat I was looking for.",
      [this] {
        if (setRunExitFlag) setRunExitFlag(true);
        if (requestLeaveToMenu) requestLeaveToMenu();
      },
      [this] {
        if (GameSoundManager* sound = GameEngine::instance()->getSoundManager())
          sound->fadeIn_BGM("", 1.0f, 0.0f, true, 0.5f);
        if (setRunExitFlag) setRunExitFlag(false);
        popMessage();
      });
}

void GuiMessageManager::pushConfirmExitGui() {
  pushConfirm(
      "Leave game?", "Money and items are\nalways auto-saved",
      [this] {
        if (requestLeaveToMenu) requestLeaveToMenu();
      },
      [this] { popMessage(); });
}

}  // namespace vexlo::plugin_Morvalen
