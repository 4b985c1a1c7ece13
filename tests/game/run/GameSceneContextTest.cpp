// The run's context in process: what init builds from the stored entries,
// the three states and the back key, the results of a lost and of a won run
// with the line each leaves on the local board, and leaving, which saves and
// empties it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RunStart.h"
#include "engine/base/Paths.h"
#include "engine/platform/java/DesktopActivity.h"
#include "engine/platform/java/DesktopJavaBridge.h"
#include "engine/platform/java/DesktopLeaderboard.h"
#include "engine/scene/KeyCode.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerInventory.h"
#include "game/inventory/PlayerItem.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameState.h"
#include "game/core/services/AppActivity.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/run/GameSceneContext.h"
#include "game/gui/GuiMessageManager.h"
#include "game/gui/hud/BottomHud.h"
#include "game/gui/hud/GameGuiGoldDisplay.h"
#include "game/gui/windows/GameConfirmDialog.h"
#include "game/gui/windows/GameGameOverSequence.h"
#include "game/gui/windows/GameGuiSoda.h"
#include "game/gui/windows/GamePauseWindow.h"
#include "game/level/Level.h"
#include "game/persistence/InventoryDocument.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/persistence/PlayerSettings.h"
#include "morvalen/GuiSettings.h"
#include "tests/game/persistence/ScratchStore.h"

using vexlo::GameEngine;

namespace {

class GameSceneContextTest : public ::testing::Test, protected ScratchStore {
 protected:
  void SetUp() override {
    openStore("morvalen-scene-ctx").missionFloors = 7;
    // The leaderboard and everything else the run writes stay in the scratch folder.
    engine::paths::setDataDir(dir);
    vexlo::InventoryDocument saved;
    saved.items = {"MedKit", "NoSuchItem", "School Burger"};
    saved.locker = {"MedKit"};
    stored->saveInventoryDocument(saved);

    scene = vexlo::GameScene::create();
    context = std::make_shared<GameSceneContext>(20261223);
    scene->setGameContext(context);
    GameEngine::instance()->changeScene(scene);
    context->init();
  }
  void TearDown() override {
    context.reset();
    scene.reset();
    engine::paths::setDataDir({});
    closeStore();
  }
  std::string state() { return context->getStateMachine().getCurrentState()->label; }

  std::shared_ptr<vexlo::GameScene> scene;
  std::shared_ptr<GameSceneContext> context;
};

TEST_F(GameSceneContextTest, InitBuildsTheRunOfTheStoredMissionWithTheSavedInventory) {
  EXPECT_EQ(context->getFloorCount(), 7);
  ASSERT_NE(context->getLevel(), nullptr);
  ASSERT_NE(context->getPlayer(), nullptr);
  ASSERT_NE(context->getPlayerData(), nullptr);
  EXPECT_NE(context->getCamera(), nullptr);
  EXPECT_NE(context->getMessageManager(), nullptr);
  EXPECT_NE(context->getGoldDisplay(), nullptr);
  EXPECT_EQ(context->getPlayer()->playerData, context->getPlayerData());
  const PlayerInventory& inventory = *context->getPlayerData()->inventory;
  ASSERT_EQ(inventory.bag.size(), 2u);  // a name that is no item is skipped
  EXPECT_EQ(inventory.bag[0]->name, "MedKit");
  EXPECT_EQ(inventory.bag[1]->name, "School Burger");
  ASSERT_EQ(inventory.locker.size(), 1u);

  EXPECT_EQ(state(), "gameState");
  EXPECT_TRUE(context->getPlayer()->inputEnabled);
  std::vector<std::string> others;
  for (const auto& s : context->getStateMachine().getStates()) others.push_back(s->label);
  EXPECT_EQ(others, (std::vector<std::string>{"pausedState", "messageState"}));
  EXPECT_FALSE(context->isLeaderboardSubmitted());
  EXPECT_FALSE(context->leaveRequested);
}

TEST_F(GameSceneContextTest, TheBackKeyOpensLeaveGameOnlyWhilePlayAndTheWorldWaits) {
  GameEngine::instance()->onBackKey();
  EXPECT_EQ(state(), "messageState");
  EXPECT_EQ(context->getMessageManager()->queuedCount(), 1u);
  EXPECT_FALSE(context->getPlayer()->inputEnabled);
  GameEngine::instance()->onBackKey();  // ignored outside "gameState"
  EXPECT_EQ(context->getMessageManager()->queuedCount(), 1u);

  context->update(1.0f / 60);
  EXPECT_EQ(state(), "messageState");

  context->getMessageManager()->popMessage();
  context->update(1.0f / 60);
  EXPECT_EQ(state(), "gameState");
  EXPECT_TRUE(context->getPlayer()->inputEnabled);
}

// P (or the corner button) pauses: the world stands still and its music
// waits; P resumes exactly there.
TEST_F(GameSceneContextTest, PausingFreezesTheWorldUntilResumed) {
  GameEngine* game = GameEngine::instance();
  Player* player = context->getPlayer();
  const float dt = 1.0f / 60;
  for (int i = 0; i < 10; ++i) scene->update(dt);
  // She runs to the far corner of the screen.
  vexlo::GameTouch touch;
  touch.location = touch.startLocation = touch.previousLocation = {10.0f, 300.0f};
  player->onTouchBegan(touch);
  player->onTouchEnded(touch);
  for (int i = 0; i < 5; ++i) scene->update(dt);
  ASSERT_TRUE(player->isInState("runningState"));
  ASSERT_NE(context->getPauseButton(), nullptr);
  EXPECT_TRUE(context->getPauseButton()->isTouchEnabled());

  game->onKeyPressed(GameSceneContext::kPauseKey);
  ASSERT_TRUE(context->isPaused());
  EXPECT_TRUE(game->isWorldHeld());
  EXPECT_TRUE(scene->isFrozen());
  EXPECT_FALSE(player->inputEnabled) << "her touches wait too";
  const vexlo::Vec2f at = player->getPosition();
  for (int i = 0; i < 120; ++i) scene->update(dt);
  EXPECT_EQ(player->getPosition().x, at.x);
  EXPECT_EQ(player->getPosition().y, at.y);
  EXPECT_TRUE(player->isInState("runningState"));
  EXPECT_FALSE(context->openPause()) << "once";

  game->onKeyPressed(GameSceneContext::kPauseKey);
  EXPECT_FALSE(context->isPaused());
  EXPECT_FALSE(game->isWorldHeld());
  EXPECT_FALSE(scene->isFrozen());
  EXPECT_TRUE(player->inputEnabled);
  scene->update(dt);
  EXPECT_NE(player->getPosition().x, at.x) << "she runs on";

  // A gamepad's Start pauses and resumes too; the map waits for the pause.
  game->onKeyPressed(engine::kKeyPadStart);
  ASSERT_TRUE(context->isPaused());
  game->onKeyPressed(engine::kKeyTab);
  EXPECT_FALSE(context->isMapOpen()) << "no map over the pause window";
  game->onKeyPressed(engine::kKeyPadStart);
  EXPECT_FALSE(context->isPaused());
}

// The back key keeps its meaning: it closes the open window first (the
// settings over the pause window, then the pause window), then it asks
// "Leave game?". The windows under the pause window never hear it.
TEST_F(GameSceneContextTest, TheBackKeyClosesThePauseWindowsFirstThenAsksLeaveGame) {
  GameEngine* game = GameEngine::instance();
  const float dt = 1.0f / 60;
  // A note is open under the pause window.
  context->getMessageManager()->pushMessageWithIcon("A note", "text", "", 1.0f, nullptr);
  scene->update(dt);
  ASSERT_TRUE(context->openPause());
  auto* pause = context->getPauseWindow();
  pause->openSettings();
  ASSERT_NE(pause->getSettingsWindow(), nullptr);
  game->backKey();
  EXPECT_EQ(pause->getSettingsWindow(), nullptr) << "the settings close first";
  EXPECT_TRUE(context->isPaused());
  game->backKey();
  EXPECT_FALSE(context->isPaused());
  for (int i = 0; i < 3; ++i) scene->update(dt);
  EXPECT_EQ(context->getMessageManager()->queuedCount(), 1u) << "the note did not hear the key";
  game->backKey();  // the note's own key: it closes
  for (int i = 0; i < 3; ++i) scene->update(dt);
  EXPECT_TRUE(context->getMessageManager()->isEmpty());
  EXPECT_EQ(state(), "gameState");
  game->backKey();
  EXPECT_EQ(state(), "messageState") << "Leave game?";
}

TEST_F(GameSceneContextTest, LeaveRunAsksLeaveGameAndFocusLossPauses) {
  GameEngine* game = GameEngine::instance();
  game->setFocused(false);
  ASSERT_TRUE(context->isPaused()) << "focus loss opens the pause window";
  game->setFocused(true);
  EXPECT_TRUE(context->isPaused()) << "it stays until the player resumes";
  context->getPauseWindow()->onLeave();
  EXPECT_FALSE(context->isPaused());
  EXPECT_EQ(state(), "messageState");
  auto* dialog =
      dynamic_cast<vexlo::plugin_Morvalen::GameConfirmDialog*>(context->getMessageManager()->front());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->title, "Leave game?");
  EXPECT_FALSE(context->leaveRequested) << "only its Ok leaves";
  // Paused over the question itself, "Leave run" does not ask twice.
  ASSERT_TRUE(context->openPause());
  context->getPauseWindow()->onLeave();
  EXPECT_EQ(context->getMessageManager()->queuedCount(), 1u);
}

TEST_F(GameSceneContextTest, ADyingRunDoesNotPause) {
  context->getPlayerData()->damage(100000);
  GameEngine::instance()->onKeyPressed(GameSceneContext::kPauseKey);
  EXPECT_FALSE(context->isPaused());
  EXPECT_FALSE(context->getPauseButton()->isTouchEnabled());
}

// The tutorial teaches until she has once walked out of the start room;
// "Show the tutorial again" brings it back.
TEST_F(GameSceneContextTest, TheTutorialShowsUntilSeenAndAgainAfterTheReset) {
  auto hasTutorial = [](vexlo::GameScene& s) {
    for (int i = 0; i < s.getRoot()->childCount(); ++i)
      if (s.getRoot()->getChild(i)->getName() == "GameTutorial") return true;
    return false;
  };
  EXPECT_TRUE(hasTutorial(*scene)) << "a new player is taught";
  PlayerSettingsStore(*stored).markSeen(PlayerSettingsStore::kTutorial);
  std::shared_ptr<vexlo::GameScene> second;
  auto run = startTestRun(second, 20261223, 6, 1);
  EXPECT_FALSE(hasTutorial(*second));
  PlayerSettingsStore(*stored).clearSeenFlags();
  std::shared_ptr<vexlo::GameScene> third;
  auto again = startTestRun(third, 20261223, 6, 1);
  EXPECT_TRUE(hasTutorial(*third));
}

TEST_F(GameSceneContextTest, AnItemForTheFullBagIsAnnouncedAsGoingToTheLocker) {
  PlayerInventory& inventory = *context->getPlayerData()->inventory;
  while (!inventory.bagIsFull()) inventory.addItem(PlayerItem::create(PlayerItem::getType("MedKit")));
  EXPECT_EQ(state(), "gameState");
  inventory.addItem(PlayerItem::create(PlayerItem::getType("MedKit")));
  EXPECT_EQ(state(), "messageState");
  EXPECT_EQ(context->getMessageManager()->queuedCount(), 1u);
}

TEST_F(GameSceneContextTest, LeavingSavesTheInventoryAndTheRecordThenEmptiesTheContext) {
  context->getPlayerData()->inventory->bag.clear();
  context->getLevel()->killCount = 12;
  GameEngine::instance()->onBackKey();
  context->requestLeave();
  context->update(1.0f / 60);  // the rest of the frame runs on the emptied context
  EXPECT_FALSE(context->leaveRequested);
  EXPECT_EQ(context->leaveTarget, 0);
  EXPECT_EQ(context->getLevel(), nullptr);
  EXPECT_EQ(context->getPlayer(), nullptr);
  EXPECT_EQ(context->getMessageManager(), nullptr);
  EXPECT_EQ(context->getCamera(), nullptr);
  EXPECT_TRUE(stored->loadInventoryDocument().items.empty());
  EXPECT_EQ(stored->loadInventoryDocument().locker, std::vector<std::string>{"MedKit"});
  EXPECT_EQ(stored->getKillRecord(), 12);
  context->update(1.0f / 60);  // nothing left to touch
}

// The store as another program would find it on disk now: gold and the
// items in the bag.
struct OnDisk {
  int gold = 0;
  std::vector<std::string> bag;
};

TEST_F(GameSceneContextTest, GoldAndItemsAreCommittedWhenTheyChangeAtMostOnceASecond) {
  int flushes = 0;
  engine::KeyValueStore::setFlushListener([&flushes] { ++flushes; });
  auto onDisk = [this] {
    engine::KeyValueStore file(dir / "store.dat");
    PlayerPersistentData_Morvalen reader(file, *vexlo::saveKeyFromText("0123456789abcdef"));
    reader.setupIndexes();
    reader.loadPersistentData();
    return OnDisk{reader.gold, reader.loadInventoryDocument().items};
  };
  const float dt = 1.0f / 60;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) context->update(dt);
  };
  PlayerData& player = *context->getPlayerData();
  // Nothing changed: nothing is written, however long she plays.
  frames(180);
  EXPECT_EQ(flushes, 0);

  // A kill's gold is on disk after the frame it came in.
  player.reward(25, 0);
  frames(1);
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(onDisk().gold, 25);

  // A second kill within the second waits for it; then both are there.
  frames(30);
  player.reward(10, 0);
  frames(1);
  EXPECT_EQ(onDisk().gold, 25);
  frames(26);
  EXPECT_EQ(flushes, 1);
  frames(4);  // a second and a frame after the first commit
  EXPECT_EQ(flushes, 2);
  EXPECT_EQ(onDisk().gold, 35);

  // An item picked up counts as a change, and so does one used up.
  frames(62);
  player.inventory->addItem(PlayerItem::create(PlayerItem::ColdSoftDrink));
  frames(1);
  EXPECT_EQ(flushes, 3);
  EXPECT_EQ(onDisk().bag, (std::vector<std::string>{"MedKit", "School Burger", "Cold Soft Drink"}));
  frames(62);
  player.inventory->useItem(player.inventory->bag.front().get());
  frames(1);
  EXPECT_EQ(flushes, 4);
  EXPECT_EQ(onDisk().bag, (std::vector<std::string>{"School Burger", "Cold Soft Drink"}));

  // While a window is open the world stops, but what changed is still kept.
  GameEngine::instance()->onBackKey();
  ASSERT_EQ(state(), "messageState");
  frames(62);
  player.reward(5, 0);
  frames(1);
  EXPECT_EQ(flushes, 5);
  EXPECT_EQ(onDisk().gold, 40);
  frames(300);
  EXPECT_EQ(flushes, 5);
  engine::KeyValueStore::setFlushListener({});
}

TEST_F(GameSceneContextTest, ADrinkBoughtAtTheMachineShowsOnTheBottomHudAndTheGoldIsSaved) {
  using namespace vexlo::plugin_Morvalen;
  // Outside the start room: the item buttons are shown.
  context->getBottomHud()->hideLevel = 0;
  context->getBottomHud()->updateButtons();
  ASSERT_EQ(context->getBottomHud()->buttons.size(), 2u);
  context->getPlayerData()->gold = 12;
  context->getMessageManager()->pushSodaGui();
  EXPECT_EQ(state(), "messageState");
  EXPECT_TRUE(context->getBottomHud()->buttons.empty());  // hidden while the window is open
  auto* soda = dynamic_cast<GameGuiSoda*>(context->getMessageManager()->front());
  ASSERT_NE(soda, nullptr);
  EXPECT_EQ(soda->gold, 12);
  soda->selectStock(0);
  soda->buy();
  soda->finish();
  context->update(1.0f / 60);
  EXPECT_EQ(state(), "gameState");
  ASSERT_EQ(context->getBottomHud()->buttons.size(), 3u);
  EXPECT_EQ(context->getBottomHud()->buttons.back()->item->name, "Cold Soft Drink");
  EXPECT_EQ(context->getPlayerData()->gold, 7);
  EXPECT_EQ(stored->gold, 7);
  EXPECT_EQ(stored->loadInventoryDocument().items.back(), "Cold Soft Drink");
}

TEST_F(GameSceneContextTest, DeathPlaysTheGameOverSequenceAndItsMainMenuLeavesWithTheMusicPlaying) {
  stored->setNewZombieKillRecord(3);
  context->getLevel()->killCount = 5;
  context->getPlayerData()->damage(100000);
  using vexlo::plugin_Morvalen::GameGameOverSequence;
  GameGameOverSequence* sequence = context->getGameOverSequence();
  ASSERT_NE(sequence, nullptr);
  // The sequence read the old record; the stored one is raised at once.
  EXPECT_EQ(sequence->previousRecord, 3);
  EXPECT_EQ(sequence->killCount, 5);
  EXPECT_EQ(stored->getKillRecord(), 5);
  context->getLevel()->killCount = 9;
  context->getPlayerData()->damage(10);  // a second death event changes nothing
  EXPECT_EQ(context->getGameOverSequence(), sequence);
  EXPECT_EQ(stored->getKillRecord(), 5);

  // The world moves on for 4.5 s, until she has faded out.
  const float dt = 1.0f / 60;
  int frames = 0;
  while (state() == "gameState" && frames < 600) {
    scene->update(dt);
    ++frames;
  }
  EXPECT_EQ(state(), "pausedState");
  EXPECT_NEAR(frames * dt, 4.5f, 0.1f);
  EXPECT_FALSE(context->getPlayer()->inputEnabled);
  GameEngine::instance()->onBackKey();  // "gameState" only: no "Leave game?"
  EXPECT_TRUE(context->getMessageManager()->isEmpty());
  while (sequence->getPhase() < 5 && frames < 900) {
    scene->update(dt);
    ++frames;
  }
  ASSERT_EQ(sequence->getPhase(), 5);
  EXPECT_EQ(sequence->getRecordText()->text(), "NEW RECORD!");
  EXPECT_FALSE(context->leaveRequested);

  // The back key acts as "MAIN MENU": the run is left, the music plays on.
  GameEngine::instance()->onBackKey();
  scene->update(dt);
  EXPECT_TRUE(context->leaveRequested);
  EXPECT_TRUE(stored->runExitFlag);
  scene->update(dt);
  EXPECT_EQ(context->getLevel(), nullptr);
  EXPECT_EQ(context->getGameOverSequence(), nullptr);
  // Leaving saves the record of the level's count as it stands.
  EXPECT_EQ(stored->getKillRecord(), 9);
  GameEngine::instance()->onBackKey();  // nothing is left to open a window in
}

// The local board the run reports to, in the test's folder.
class RunResults : public GameSceneContextTest {
 protected:
  void SetUp() override {
    GameSceneContextTest::SetUp();
    auto bridge = std::make_unique<engine::DesktopJavaBridge>();
    activity = engine::DesktopActivity::define(*bridge, vexlo::AppActivityClassName, dir / "board.txt",
                                               [](const std::string&, const std::string&) { return false; });
    engine::JavaBridge::install(std::move(bridge));
  }
  void TearDown() override {
    engine::JavaBridge::install(nullptr);
    activity.reset();
    GameSceneContextTest::TearDown();
  }
  const std::vector<engine::DesktopLeaderboard::Run>& board() {
    return activity->leaderboard().runs(morvalen::settings::kLeaderboardId);
  }
  // `frames` of play, each through the scene as the engine runs it.
  void play(int frames) {
    for (int i = 0; i < frames; ++i) scene->update(1.0f / 60);
  }
  vexlo::plugin_Morvalen::GameGameOverSequence* resultsShown(int limit = 900) {
    auto* sequence = context->getGameOverSequence();
    for (int i = 0; sequence && sequence->getPhase() < 5 && i < limit; ++i) scene->update(1.0f / 60);
    return sequence;
  }
  static std::vector<std::string> texts(const vexlo::plugin_Morvalen::GameGameOverSequence& sequence) {
    std::vector<std::string> out;
    for (const auto& text : sequence.getStatTexts()) out.push_back(text->text());
    return out;
  }

  std::shared_ptr<engine::DesktopActivity> activity;
};

TEST_F(RunResults, ALostRunShowsTheFloorTheGoldAndTheTimeAndIsListedAsLost) {
  stored->setNewZombieKillRecord(3);
  context->getLevel()->killCount = 5;
  context->getPlayerData()->reward(40, 0);
  play(150);  // 2.5 s
  context->getPlayerData()->damage(100000);
  const float at = context->getRunSeconds();
  EXPECT_NEAR(at, 2.5f, 0.05f);
  using vexlo::plugin_Morvalen::GameGameOverSequence;
  GameGameOverSequence* sequence = resultsShown();
  ASSERT_NE(sequence, nullptr);
  ASSERT_EQ(sequence->getPhase(), 5);
  // The clock stopped when she died, though the world ran on for a while.
  EXPECT_EQ(context->getRunSeconds(), at);
  EXPECT_EQ(sequence->getTitleText()->text(), "GAME OVER");
  EXPECT_EQ(texts(*sequence),
            (std::vector<std::string>{"floor reached: Lobby", "gold earned: 40", "time: 0:02"}));
  ASSERT_NE(sequence->getSeedText(), nullptr);
  EXPECT_EQ(sequence->getSeedText()->text(), "seed 20261223");

  ASSERT_EQ(board().size(), 1u);
  const engine::DesktopLeaderboard::Run& run = board()[0];
  EXPECT_FALSE(run.won);
  EXPECT_EQ(run.kills, 5);
  EXPECT_EQ(run.floor, 0);
  EXPECT_EQ(run.seconds, 2);
  EXPECT_EQ(run.gold, 40);
  EXPECT_EQ(run.seed, "20261223");
  // Leaving lists it no second time.
  GameEngine::instance()->onBackKey();
  play(2);
  EXPECT_EQ(context->getLevel(), nullptr);
  EXPECT_EQ(board().size(), 1u);
}

TEST_F(RunResults, OkInLeaveBuildingStopsTheWorldAndShowsTheWonRunsResultsAndListsItAsAWin) {
  using vexlo::plugin_Morvalen::GameConfirmDialog;
  using vexlo::plugin_Morvalen::GameGameOverSequence;
  stored->setNewZombieKillRecord(3);
  stored->deathDisks = 2;
  context->getLevel()->killCount = 5;
  context->getPlayerData()->reward(40, 0);
  play(130);
  // What the target computer does: the disk, then the question.
  ++stored->deathDisks;
  context->getMessageManager()->pushConfirmExitGuiLevelClear();
  play(60);  // read while the world waits: the clock goes on
  auto* dialog = dynamic_cast<GameConfirmDialog*>(context->getMessageManager()->front());
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->title, "Leave building?");
  const vexlo::Vec2f at = context->getPlayer()->getPosition();
  dialog->onConfirm();

  // The dialog is gone, the world stopped, the run is not left yet.
  EXPECT_EQ(state(), "pausedState");
  EXPECT_TRUE(context->getMessageManager()->isEmpty());
  EXPECT_FALSE(context->leaveRequested);
  EXPECT_TRUE(context->isRunWon());
  const float seconds = context->getRunSeconds();
  EXPECT_NEAR(seconds, 190.0f / 60, 0.05f);
  GameGameOverSequence* sequence = resultsShown();
  ASSERT_NE(sequence, nullptr);
  ASSERT_EQ(sequence->getPhase(), 5);
  EXPECT_EQ(state(), "pausedState");
  EXPECT_EQ(context->getRunSeconds(), seconds);
  EXPECT_EQ(context->getPlayer()->getPosition().x, at.x);
  EXPECT_EQ(context->getPlayer()->getPosition().y, at.y);
  EXPECT_TRUE(sequence->won);
  EXPECT_EQ(sequence->getTitleText()->text(), "MISSION COMPLETE");
  EXPECT_EQ(sequence->getFloorsText()->text(), "0  floors climbed");
  EXPECT_EQ(sequence->getCountText()->text(), "5  zombies slashed");
  EXPECT_EQ(sequence->getRecordText()->text(), "NEW RECORD!");
  EXPECT_EQ(texts(*sequence), (std::vector<std::string>{"gold earned: 40", "time: 0:03", "death disks: 3"}));
  EXPECT_EQ(stored->getKillRecord(), 5);

  // Listed on the board as a win when the results show, written to its file.
  ASSERT_EQ(board().size(), 1u);
  EXPECT_TRUE(board()[0].won);
  EXPECT_EQ(board()[0].kills, 5);
  EXPECT_EQ(board()[0].seconds, 3);
  EXPECT_EQ(board()[0].gold, 40);
  const auto reloaded = engine::DesktopLeaderboard(dir / "board.txt").runs(morvalen::settings::kLeaderboardId);
  ASSERT_EQ(reloaded.size(), 1u);
  EXPECT_TRUE(reloaded[0].won);

  // "MAIN MENU" (the back key here) leaves, the menu music playing on.
  GameEngine::instance()->onBackKey();
  play(1);
  EXPECT_TRUE(context->leaveRequested);
  EXPECT_TRUE(stored->runExitFlag);
  play(1);
  EXPECT_EQ(context->getLevel(), nullptr);
  EXPECT_EQ(board().size(), 1u);
}

TEST_F(RunResults, CancelInLeaveBuildingGoesOnWithTheRunAndQuittingLaterIsNoWin) {
  context->getMessageManager()->pushConfirmExitGuiLevelClear();
  auto* dialog =
      dynamic_cast<vexlo::plugin_Morvalen::GameConfirmDialog*>(context->getMessageManager()->front());
  ASSERT_NE(dialog, nullptr);
  dialog->onCancel();
  play(1);
  EXPECT_EQ(state(), "gameState");
  EXPECT_EQ(context->getGameOverSequence(), nullptr);
  EXPECT_FALSE(context->isRunWon());
  EXPECT_TRUE(context->saveOnQuit());
  ASSERT_EQ(board().size(), 1u);
  EXPECT_FALSE(board()[0].won);
}

}  // namespace
