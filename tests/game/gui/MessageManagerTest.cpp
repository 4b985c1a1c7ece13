// The window queue: one window built at a time, popped windows kept until the
// next update, the inventory saved when the last one closes, the leave dialogs.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerItem.h"
#include "game/core/GameEngine.h"
#include "game/core/GameState.h"
#include "game/core/GameStateMachine.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/GuiMessageManager.h"
#include "game/gui/windows/GameConfirmDialog.h"
#include "game/gui/windows/GameGuiMessage.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "tests/game/persistence/ScratchStore.h"

using namespace vexlo::plugin_Morvalen;
using vexlo::GameEngine;

namespace {

// Pushes windows into a GuiMessageManager, closes them through their own handlers, and reads the
// result from the node tree, the queue and retired counts and the stored inventory document. Every
// test gets its own state machine, player and manager, wired by plain pointers in SetUp over a
// scratch store that TearDown closes. A push puts a window at the back and enters "messageState";
// a close pops the front one and builds the next. Popped windows stay alive until the manager's
// update, so a raw window pointer must not be used after that call.
class MessageQueue : public ::testing::Test, protected ScratchStore {
 protected:
  void SetUp() override {
    openStore("morvalen-gui-queue");

    auto* gameState = new vexlo::GameState("gameState");
    auto* messageState = new vexlo::GameState("messageState");
    tokens.push_back(messageState->onEnter.registerObserver([this] { ++messageEnters; }));
    machine.addState(gameState);
    machine.addState(messageState);
    // Starting in "gameState" leaves messageEnters at 0, so the count a test reads comes from its
    // own pushes.
    machine.changeState(gameState);

    player.inventory = std::make_unique<PlayerInventory>();
    manager.init(10);
    manager.stateMachine = &machine;
    manager.playerData = &player;
  }
  void TearDown() override {
    closeStore();
  }
  // The cast gives null when the front window is of another kind, such as a confirm dialog.
  GameGuiMessage* frontMessage() { return dynamic_cast<GameGuiMessage*>(manager.front()); }

  vexlo::GameStateMachine machine;
  std::vector<std::shared_ptr<void>> tokens;
  int messageEnters = 0;
  PlayerData player;
  // Declared last and so destroyed first: the machine and the player it points to outlive it.
  GuiMessageManager manager;
};

}  // namespace

TEST_F(MessageQueue, OnlyTheFrontWindowIsBuiltAndTheNextOneWhenItIsPopped) {
  manager.pushMessageWithIcon("Note", "First", "GUI/info.png", 1.0f, nullptr);
  manager.pushMessageWithIcon("", "Second", "", 1.0f, nullptr);
  EXPECT_EQ(manager.queuedCount(), 2u);
  EXPECT_EQ(messageEnters, 2);  // every push enters "messageState"
  EXPECT_EQ(machine.getCurrentState()->label, "messageState");
  EXPECT_EQ(manager.getRoot()->childCount(), 2);  // both in the tree ...
  GameGuiMessage* first = frontMessage();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->getPanel(), nullptr);
  EXPECT_EQ(first->getTitle()->text(), "Note");
  EXPECT_EQ(first->getText()->text(), "First");
  // ... the title, icon and text in this order.
  ASSERT_EQ(first->getPanel()->children().size(), 3u);
  // Both sides are compared as Node pointers, so this checks that the icon is the very node
  // between title and text.
  EXPECT_EQ(first->getPanel()->children()[1].get(), static_cast<engine::Node*>(first->getIcon()));

  // Fetched before the close, while the second window still has index 1, and held by shared
  // pointer so it stays valid whatever the tree does.
  auto second = std::static_pointer_cast<GameGuiMessage>(manager.getRoot()->getChild(1));
  EXPECT_EQ(second->getPanel(), nullptr);  // ... but only the front one is built

  // The pop happens inside the window's own handler; destroying the window there would leave that
  // handler running on a dead object, hence the retired list.
  first->onClose();
  EXPECT_EQ(manager.queuedCount(), 1u);
  EXPECT_EQ(manager.retiredCount(), 1u);
  ASSERT_NE(second->getPanel(), nullptr);
  EXPECT_EQ(second->getTitle(), nullptr);  // an empty title leaves the window as built
  EXPECT_EQ(second->getText()->text(), "Second");
  manager.update(1.0f / 60.0f);
  EXPECT_EQ(manager.retiredCount(), 0u);
}

// The close handler pushes while its own window is being closed. One window goes and one comes, so
// the count ends at 1 and the newcomer must already be built.
TEST_F(MessageQueue, AHandlerThatQueuesAnotherWindowShowsItRightAway) {
  manager.pushMessageWithIcon("Note", "Read me", "", 1.0f,
                              [this] { manager.pushMessageWithIcon("Hint", "Next", "", 1.0f, nullptr); });
  frontMessage()->onClose();
  ASSERT_EQ(manager.queuedCount(), 1u);
  ASSERT_NE(frontMessage(), nullptr);
  ASSERT_NE(frontMessage()->getTitle(), nullptr);
  EXPECT_EQ(frontMessage()->getTitle()->text(), "Hint");
}

TEST_F(MessageQueue, ClosingTheLastWindowSavesTheBagAndLocker) {
  // The bag is changed behind the windows' backs, so the document can only get the MedKit from the
  // player's inventory at save time.
  player.inventory->bag.emplace_back(PlayerItem::create(PlayerItem::getType("MedKit")));
  manager.pushMessageWithIcon("Note", "Nothing changes here", "", 1.0f, nullptr);
  manager.pushMessageWithIcon("Note", "Nor here", "", 1.0f, nullptr);
  frontMessage()->onClose();
  EXPECT_TRUE(stored->loadInventoryDocument().items.empty());  // one window still open
  frontMessage()->onClose();
  EXPECT_TRUE(manager.isEmpty());
  EXPECT_EQ(stored->loadInventoryDocument().items, std::vector<std::string>{"MedKit"});
}

TEST_F(MessageQueue, CancelOnLeaveBuildingGoesOnAndOkLeavesWithTheDialogStillShown) {
  // Starts as true so that the false set by cancelling shows up as a change.
  bool exitFlag = true;
  int leaves = 0;
  manager.setRunExitFlag = [&](bool on) { exitFlag = on; };
  // Both callbacks capture locals by reference, while the manager lives on in the fixture; they
  // may be called only during this test body.
  manager.requestLeaveToMenu = [&] { ++leaves; };

  manager.pushConfirmExitGuiLevelClear();
  auto* dialog = dynamic_cast<GameConfirmDialog*>(manager.front());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title, "Leave building?");
  EXPECT_EQ(dialog->text, "I already found\nwhat I was looking for.");
  EXPECT_EQ(dialog->icon, "GUI/info.png");
  dialog->onCancel();
  EXPECT_FALSE(exitFlag);
  EXPECT_EQ(leaves, 0);
  EXPECT_TRUE(manager.isEmpty());

  // Releases the cancelled dialog, so the old pointer is dead until it is assigned again below.
  manager.update(1.0f / 60.0f);
  manager.pushConfirmExitGuiLevelClear();  // a second visit asks again
  dialog = dynamic_cast<GameConfirmDialog*>(manager.front());
  ASSERT_NE(dialog, nullptr);
  dialog->onConfirm();
  EXPECT_TRUE(exitFlag);
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(manager.queuedCount(), 1u);  // not popped

  // The confirmed dialog still holds the front place, so this one queues behind it: 1 becomes 2.
  manager.pushConfirmExitGui();
  EXPECT_EQ(manager.queuedCount(), 2u);
}
