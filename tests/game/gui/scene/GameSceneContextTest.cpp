// The run's context in process: what init builds from the stored entries,
// the three states and the back key, and leaving, which saves and empties it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Paths.h"
#include "engine/storage/KeyValueStore.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/actors/player/PlayerInventory.h"
#include "game/actors/player/PlayerItem.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameState.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/GameSceneContext.h"
#include "game/gui/GuiMessageManager.h"
#include "game/gui/hud/BottomHud.h"
#include "game/gui/hud/GameGuiGoldDisplay.h"
#include "game/gui/windows/GameGameOverSequence.h"
#include "game/gui/windows/GameGuiSoda.h"
#include "game/level/Level.h"
#include "game/persistence/InventoryDocument.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/persistence/SaveKey.h"

using vexlo::GameEngine;

namespace {

// Runs a real GameSceneContext inside the test process, on a scratch folder and a store filled
// beforehand. SetUp writes the mission and inventory, gives the stored data to the engine, puts
// the context into a scene and calls init last, since init builds the run from those entries.
// Tests then act through the engine's back key, the player data or the message manager, and step
// the context or its scene, because leaving and the return to play take effect in update. What was
// saved is read back through the stored pointer.
class GameSceneContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/morvalen-scene-ctx-XXXXXX";
    dir = mkdtemp(pattern);
    // The leaderboard and everything else the run writes stay in the scratch folder.
    engine::paths::setDataDir(dir);
    store = std::make_unique<engine::KeyValueStore>(dir / "store.dat");
    stored = new PlayerPersistentData_Morvalen(*store, *vexlo::saveKeyFromText("0123456789abcdef"));
    stored->setupIndexes();
    stored->missionFloors = 7;
    vexlo::InventoryDocument saved;
    // The unknown name sits between two real ones, so the test can tell that loading skips it and
    // carries on with the entry after it.
    saved.items = {"MedKit", "NoSuchItem", "School Burger"};
    saved.locker = {"MedKit"};
    stored->saveInventoryDocument(saved);
    GameEngine::instance()->setPlayerData(stored);

    scene = vexlo::GameScene::create();
    context = std::make_shared<GameSceneContext>(20261223);
    scene->setGameContext(context);
    GameEngine::instance()->changeScene(scene);
    context->init();
  }
  // The context and scene go first, while the engine's player data and the store still exist. The
  // store follows once the engine has let go of the data built on it, and the folder is deleted
  // last.
  void TearDown() override {
    context.reset();
    scene.reset();
    GameEngine::instance()->setPlayerData(nullptr);
    store.reset();
    engine::paths::setDataDir({});
    std::filesystem::remove_all(dir);
  }
  std::string state() { return context->getStateMachine().getCurrentState()->label; }

  std::filesystem::path dir;
  std::unique_ptr<engine::KeyValueStore> store;
  // A plain pointer to the object handed to the engine, kept so that tests can compare what was
  // saved. The fixture does not delete it.
  PlayerPersistentData_Morvalen* stored = nullptr;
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
  // With "gameState" current, the list holds the two remaining states: the current one is kept
  // apart from it.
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

  // An update with the window still queued must not resume play. After popMessage the queue is
  // empty, and the next update returns to "gameState" and gives input back.
  context->update(1.0f / 60);
  EXPECT_EQ(state(), "messageState");

  context->getMessageManager()->popMessage();
  context->update(1.0f / 60);
  EXPECT_EQ(state(), "gameState");
  EXPECT_TRUE(context->getPlayer()->inputEnabled);
}

TEST_F(GameSceneContextTest, AnItemForTheFullBagIsAnnouncedAsGoingToTheLocker) {
  PlayerInventory& inventory = *context->getPlayerData()->inventory;
  while (!inventory.bagIsFull()) inventory.addItem(PlayerItem::create(PlayerItem::getType("MedKit")));
  // Filling the bag to its last place announces nothing; the message comes with the first item
  // that no longer fits.
  EXPECT_EQ(state(), "gameState");
  inventory.addItem(PlayerItem::create(PlayerItem::getType("MedKit")));
  EXPECT_EQ(state(), "messageState");
  EXPECT_EQ(context->getMessageManager()->queuedCount(), 1u);
}

TEST_F(GameSceneContextTest, LeavingSavesTheInventoryAndTheRecordThenEmptiesTheContext) {
  // The store still lists the items written in SetUp, so an empty list after leaving proves that
  // the bag was saved again. The locker is left alone and must come back unchanged.
  context->getPlayerData()->inventory->bag.clear();
  context->getLevel()->killCount = 12;
  GameEngine::instance()->onBackKey();
  // This records the request, and the update below carries it out: it saves, empties the context
  // and clears the request. The run is left here with the "Leave game?" window still open.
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
  // Set before the window is opened, because the window's own gold is checked against it right
  // after pushSodaGui.
  context->getPlayerData()->gold = 12;
  context->getMessageManager()->pushSodaGui();
  EXPECT_EQ(state(), "messageState");
  EXPECT_TRUE(context->getBottomHud()->buttons.empty());  // hidden while the window is open
  // The cast gives null if another kind of window is in front, and the assertion then stops the
  // test before the pointer is used.
  auto* soda = dynamic_cast<GameGuiSoda*>(context->getMessageManager()->front());
  ASSERT_NE(soda, nullptr);
  EXPECT_EQ(soda->gold, 12);
  soda->selectStock(0);
  soda->buy();
  soda->finish();
  context->update(1.0f / 60);
  EXPECT_EQ(state(), "gameState");
  // The two saved items plus the drink. The buttons return once the window is finished and an
  // update has brought play back.
  ASSERT_EQ(context->getBottomHud()->buttons.size(), 3u);
  EXPECT_EQ(context->getBottomHud()->buttons.back()->item->name, "Cold Soft Drink");
  // The first stock entry costs 5, so 12 becomes 7, both in the run and in the stored data,
  // without leaving the run.
  EXPECT_EQ(context->getPlayerData()->gold, 7);
  EXPECT_EQ(stored->gold, 7);
  EXPECT_EQ(stored->loadInventoryDocument().items.back(), "Cold Soft Drink");
}

TEST_F(GameSceneContextTest, DeathPlaysTheGameOverSequenceAndItsMainMenuLeavesWithTheMusicPlaying) {
  // The old record of 3 lies below the 5 kills, so this death sets a new one. If the record were
  // raised before the sequence read it, the sequence would compare 5 with 5.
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
  // The higher count shows whether death is handled twice: a second pass would store 9 or replace
  // the sequence.
  context->getLevel()->killCount = 9;
  context->getPlayerData()->damage(10);  // a second death event changes nothing
  EXPECT_EQ(context->getGameOverSequence(), sequence);
  EXPECT_EQ(stored->getKillRecord(), 5);

  // The world moves on for 4.5 s, until she has faded out.
  const float dt = 1.0f / 60;
  int frames = 0;
  // 4.5 s are about 270 frames. The limit of 600, or 10 s, makes a sequence that never ends fail
  // the checks below instead of hanging the test.
  while (state() == "gameState" && frames < 600) {
    scene->update(dt);
    ++frames;
  }
  EXPECT_EQ(state(), "pausedState");
  EXPECT_NEAR(frames * dt, 4.5f, 0.1f);
  EXPECT_FALSE(context->getPlayer()->inputEnabled);
  GameEngine::instance()->onBackKey();  // "gameState" only: no "Leave game?"
  EXPECT_TRUE(context->getMessageManager()->isEmpty());
  // The frame count carries on from the first loop, so the limit of 900 means 15 s since the
  // death, not 15 s more.
  while (sequence->getPhase() < 5 && frames < 900) {
    scene->update(dt);
    ++frames;
  }
  ASSERT_EQ(sequence->getPhase(), 5);
  EXPECT_EQ(sequence->getRecordText()->text(), "NEW RECORD!");
  EXPECT_FALSE(context->leaveRequested);

  // The back key acts as "MAIN MENU": the run is left, the music plays on.
  GameEngine::instance()->onBackKey();
  // Leaving takes two updates here: the first turns the key press into a leave request and sets
  // the exit flag, the second empties the context.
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

}  // namespace
