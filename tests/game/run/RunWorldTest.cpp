// What a player meets in a run's world: the start room's tutorial and its
// hooks, a hazard room sealing and releasing, blocked stairs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Paths.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/actors/zombies/Zombie.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/Door.h"
#include "game/building/TileCell.h"
#include "game/building/architects/ArchitectFirstRoom.h"
#include "game/building/architects/ArchitectHazardRoom.h"
#include "game/building/prototypes/BlockingObjectPrototype.h"
#include "game/building/prototypes/LevelObjectPrototype.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "game/building/rooms/Room.h"
#include "game/building/rooms/Room_stair.h"
#include "game/core/GameApp.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameState.h"
#include "game/run/GameSceneContext.h"
#include "game/gui/GameTutorial.h"
#include "game/gui/GuiMessageManager.h"
#include "game/gui/hud/BottomHud.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/level/TileStairs.h"
#include "game/level/objects/BlockingObject.h"
#include "game/level/objects/HazardObject.h"
#include "game/objects/GameSprite.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "tests/game/persistence/ScratchStore.h"

using vexlo::GameEngine;
using vexlo::plugin_Morvalen::GameTutorial;

namespace {

// Builds a whole run from a fixed seed, sets off one event in it, and checks what the tutorial
// box, doors, stairs or player are like afterwards. Fixture tests call start() first, because the
// accessors read the scene and context it makes, and then step time by hand with frames() or an
// object's own update(). Many checks follow a hook with no frame in between, so they also pin down
// that the effect is immediate. The last test does without the fixture: it launches the app and
// lets the Director run the frames, so that touches take the engine's dispatch path.
constexpr float kFrame = 1.0f / 60;

// Holds the one run of a test. start() opens the scratch store and TearDown() closes it, so a test
// passes its own seed and floor count instead of getting a ready-made run from a SetUp().
class RunWorldTest : public ::testing::Test, protected ScratchStore {
 protected:
  // The order matters: the store is open before any part of the run is made, the scene gets its
  // context before the engine gets the scene, and init() comes last.
  void start(int seed, int floors = 6) {
    openStore("morvalen-run-world");
    scene = vexlo::GameScene::create();
    context = std::make_shared<GameSceneContext>(seed, floors);
    scene->setGameContext(context);
    GameEngine::instance()->changeScene(scene);
    context->init();
  }
  // Lets go of the context and the scene before closing the store, so the fixture no longer holds
  // a run when its storage goes.
  void TearDown() override {
    context.reset();
    scene.reset();
    closeStore();
  }
  Level* level() { return context->getLevel(); }
  Room* startRoom() { return level()->building->startCell->room; }
  // Null when the start room has some other architect, so a test asserts on it before reading the
  // tutorial. The pointer is borrowed from the room.
  ArchitectFirstRoom* firstRoom() { return dynamic_cast<ArchitectFirstRoom*>(startRoom()->architect.get()); }
  // The tutorial boxes in the scene.
  std::vector<std::shared_ptr<GameTutorial>> tutorials() {
    std::vector<std::shared_ptr<GameTutorial>> found;
    // Looks at the direct children of the scene's root and no deeper. The returned pointers share
    // ownership, so a box lives at least as long as the vector.
    auto root = scene->getRoot();
    for (int i = 0; i < root->childCount(); ++i)
      if (auto t = std::dynamic_pointer_cast<GameTutorial>(root->getChild(i))) found.push_back(t);
    return found;
  }
  std::string state() { return context->getStateMachine().getCurrentState()->label; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // One step of 1/60 s for the context, then one for the scene's nodes; frames(30) is thus
      // half a second. The Director is not involved.
      context->update(kFrame);
      scene->getRoot()->update(kFrame);
    }
  }

  std::shared_ptr<vexlo::GameScene> scene;
  std::shared_ptr<GameSceneContext> context;
};

TEST_F(RunWorldTest, TheStartRoomShowsTheTutorialAndHidesTheItemButtons) {
  start(20261224);
  ASSERT_NE(firstRoom(), nullptr);
  // Asserted rather than expected, since the next line indexes the first box.
  ASSERT_EQ(tutorials().size(), 1u);
  EXPECT_EQ(tutorials()[0], firstRoom()->tutorial);
  EXPECT_EQ(context->getBottomHud()->hideLevel, 1);
  // Walking switches the next demonstration to the slash, slashing back to the walk.
  GameTutorial* box = firstRoom()->tutorial.get();
  Player* player = context->getPlayer();
  // The exit hooks are called directly, so no walk or slash has to be played out. Lesson 0 is the
  // walk, lesson 1 the slash.
  player->runningState->onExit();
  EXPECT_EQ(box->tutorialData()->lesson, 1);
  player->attackState->onExit();
  EXPECT_EQ(box->tutorialData()->lesson, 0);
}

TEST_F(RunWorldTest, AMessageWindowTakesTheTutorialDownAndClosingItBringsAFreshOne) {
  start(20261224);
  // Holding the old box keeps its memory in use after the room drops it, so a new box cannot get
  // the same address and the later comparison of the two means something.
  std::shared_ptr<GameTutorial> before = firstRoom()->tutorial;
  // 150 frames are 2.5 seconds, well past the half-second fade and the one-second pause after it.
  frames(150);  // the girl has faded in and a lesson runs
  EXPECT_NE(before->tutorialData()->phase, 0);
  // Moves the old box on to lesson 1, so that the 0 found on the new box shows a new start and not
  // a value carried over.
  context->getPlayer()->runningState->onExit();
  context->getMessageManager()->pushMessageWithIcon("Hello", "there", "GUI/info.png", 1.0f, nullptr);
  EXPECT_EQ(state(), "messageState");
  EXPECT_TRUE(tutorials().empty());
  EXPECT_EQ(firstRoom()->tutorial, nullptr);
  context->getMessageManager()->popMessage();
  // The checks on the state and the new box come after one context update following the pop.
  context->update(kFrame);
  EXPECT_EQ(state(), "gameState");
  ASSERT_EQ(tutorials().size(), 1u);
  std::shared_ptr<GameTutorial> after = firstRoom()->tutorial;
  EXPECT_NE(after, before);
  EXPECT_EQ(after->tutorialData()->phase, 0);
  EXPECT_EQ(after->tutorialData()->lesson, 0);  // a fresh box starts with the walk
  EXPECT_EQ(context->getBottomHud()->hideLevel, 1);
}

TEST_F(RunWorldTest, DyingInTheStartRoomTakesTheTutorialDownForTheGameOverSequence) {
  start(20261224);
  ASSERT_EQ(tutorials().size(), 1u);
  // The damage goes straight into the player data and no frame follows, so taking the box down and
  // making the game-over sequence must both happen inside this call.
  context->getPlayerData()->damage(1000.0f);
  EXPECT_TRUE(tutorials().empty());
  EXPECT_EQ(firstRoom()->tutorial, nullptr);
  EXPECT_NE(context->getGameOverSequence(), nullptr);
}

TEST_F(RunWorldTest, LeavingTheStartRoomShowsTheButtonsAndTellsOfTheComputerOnlyTheFirstTime) {
  start(20261224);
  Room* room = startRoom();
  // The room's hooks are called without moving her, which keeps walking and doors out of the test.
  room->onPlayerLeaveRoom();
  EXPECT_TRUE(tutorials().empty());
  EXPECT_TRUE(firstRoom()->tutorialMusicStarted);
  EXPECT_EQ(context->getMessageManager()->queuedCount(), 1u);
  // This message must be gone before she leaves a second time; otherwise the count of 0 further
  // down could not show that no new one was queued.
  context->getMessageManager()->popMessage();
  context->update(kFrame);
  EXPECT_EQ(state(), "gameState");
  EXPECT_EQ(context->getBottomHud()->hideLevel, 0);

  room->onPlayerEnterRoom();  // back in: a fresh box, buttons hidden again
  EXPECT_EQ(tutorials().size(), 1u);
  EXPECT_EQ(context->getBottomHud()->hideLevel, 1);
  room->onPlayerLeaveRoom();  // out again: no second message
  EXPECT_TRUE(tutorials().empty());
  EXPECT_EQ(context->getBottomHud()->hideLevel, 0);
  EXPECT_EQ(context->getMessageManager()->queuedCount(), 0u);
  // Outside the room a window no longer brings a box back.
  context->getMessageManager()->pushMessageWithIcon("Hello", "there", "GUI/info.png", 1.0f, nullptr);
  context->getMessageManager()->popMessage();
  context->update(kFrame);
  EXPECT_TRUE(tutorials().empty());
}

TEST_F(RunWorldTest, TheTutorialRunsItsPhasesAndFinishCutsTheHandOff) {
  start(20261224);
  GameTutorial* box = firstRoom()->tutorial.get();
  auto* d = box->tutorialData();
  EXPECT_EQ(d->phase, 0);
  // 31 frames are about 0.52 s, one frame over the fade, so rounding in the summed time cannot
  // leave it short.
  frames(31);  // the girl fades in over half a second
  EXPECT_EQ(d->phase, 1);
  ASSERT_NE(d->girl, nullptr);
  // 63 frames are 1.05 s, three frames more than the pause.
  frames(63);  // a one-second pause, then the walk lesson's hand
  EXPECT_EQ(d->phase, 2);
  EXPECT_NE(d->hand, nullptr);
  box->finish();
  EXPECT_EQ(d->hand, nullptr);
  // The attack lesson's stroke comes after the next pause.
  d->phase = 1;
  d->counter = 0;
  // With phase and counter set back to the start of the pause, the same 63 frames now lead to
  // phase 4 instead of 2, because the other lesson has been chosen.
  box->setAttackTutorial();
  frames(63);
  EXPECT_EQ(d->phase, 4);
  EXPECT_NE(d->hand, nullptr);
}

// A hazard room of the building, loaded and shown, with zombies made for it.
struct HazardFixture {
  // Both pointers are borrowed from the building, and both stay null when no hazard room was
  // found.
  Room* room = nullptr;
  ArchitectHazardRoom* architect = nullptr;
};

// Takes the first match, going floor by floor and room by room. Callers assert on the room before
// they use either pointer.
HazardFixture findHazardRoom(Level* level) {
  for (auto& floor : level->building->floors) {
    for (auto& room : floor->rooms) {
      if (auto* a = dynamic_cast<ArchitectHazardRoom*>(room->architect.get())) return {room.get(), a};
    }
  }
  return {};
}

// Finds the room's doorway tiles from its doors. Null tiles are skipped, so the room has to be
// shown first or the list comes out short.
std::vector<Tile*> doorTiles(Level* level, Room* room) {
  std::vector<Tile*> tiles;
  for (const Door* door : room->doors) {
    // A door joins two cells; this takes the one on the room's side. Offsets then count from tile
    // (1, 1) of that cell, so {1, 0} gives tile (2, 1).
    TileCell* cell = door->cellA->room == room ? door->cellA : door->cellB;
    for (const TileCell::Offset& d : cell->getDoorDirs())
      if (Tile* t = level->getTileAtCell(cell, d.dcol + 1, d.drow + 1)) tiles.push_back(t);
  }
  return tiles;
}

TEST_F(RunWorldTest, AHazardRoomWithZombiesSealsItsDoorsWithGooAndReleasesThemWhenCleared) {
  start(7, 9);
  HazardFixture hazard = findHazardRoom(level());
  ASSERT_NE(hazard.room, nullptr) << "seed 7 has no hazard room";
  // Two zombies for it, whatever the generator placed.
  TileCell* cell = hazard.room->cells.front();
  // Puts prototypes at column 0, rows 0 to 2, before the room is shown, so that they are there
  // when it loads.
  for (int y = 0; y < 3; ++y) cell->addLevelObject(std::make_unique<ZombiePrototype>(0), 0, y);
  level()->instantShowRoom(hazard.room);
  ASSERT_TRUE(level()->areZombiesInRoom(hazard.room));
  const std::vector<Tile*> doors = doorTiles(level(), hazard.room);
  ASSERT_FALSE(doors.empty());
  std::vector<Zombie*> inRoom;
  for (Zombie* z : level()->zombies)
    if (z->room == hazard.room) inRoom.push_back(z);
  // With two or more, front() and back() are different zombies: one is moved into a doorway to
  // die, the other has to survive.
  ASSERT_GE(inRoom.size(), 2u);
  // A zombie standing in a doorway when the goo comes dies.
  inRoom.front()->sprite->setPosition(doors.front()->getTileGroundPos());

  // No frame runs before the checks, so sealing the doors, changing the colours and killing the
  // zombie in the doorway all belong to this one call.
  hazard.room->onLockdownTrigger();
  EXPECT_TRUE(hazard.room->lockedDown);
  EXPECT_EQ(hazard.architect->lockdownState, 1);
  EXPECT_EQ(hazard.room->floor->colorPresetOverride, "r_hazard_active");
  EXPECT_EQ(hazard.architect->lockdownHazards.size(), doors.size());
  for (Tile* t : doors) EXPECT_NE(t->hazard, nullptr);
  // Asks by position too, not just through the tile's own pointer.
  EXPECT_NE(level()->getPositionHazard(doors.front()->getTileGroundPos()), nullptr);
  EXPECT_TRUE(inRoom.front()->isDead());
  EXPECT_FALSE(inRoom.back()->isDead());

  // Cleared: the goo stops hurting at once, shrinks for half a second, goes.
  hazard.room->onCleared();
  EXPECT_EQ(hazard.architect->lockdownState, 2);
  EXPECT_TRUE(hazard.room->floor->colorPresetOverride.empty());
  for (Tile* t : doors) EXPECT_EQ(t->hazard, nullptr);
  // The goo objects are still listed although the tiles have let go of them: the harm ends first,
  // the picture later.
  EXPECT_EQ(hazard.architect->lockdownHazards.size(), doors.size());
  // 40 frames are about 0.67 s, longer than the half second of shrinking. Updating the room alone
  // is enough to finish the release.
  for (int i = 0; i < 40; ++i) hazard.room->update(kFrame);
  EXPECT_FALSE(hazard.room->lockdownArmed);
  EXPECT_TRUE(hazard.architect->lockdownHazards.empty());
  // Disarmed for good.
  hazard.room->onLockdownTrigger();
  EXPECT_FALSE(hazard.room->lockedDown && hazard.room->lockdownArmed);
}

TEST_F(RunWorldTest, AHazardRoomWhoseZombiesAreGoneDisarmsWithoutSealing) {
  start(7, 9);
  HazardFixture hazard = findHazardRoom(level());
  ASSERT_NE(hazard.room, nullptr);
  for (TileCell* cell : hazard.room->cells) {
    // Collected first and removed afterwards, because removing from cell->objects inside the loop
    // over it would break the iteration.
    std::vector<LevelObjectPrototype*> zombies;
    for (auto& p : cell->objects)
      if (dynamic_cast<ZombiePrototype*>(p.get())) zombies.push_back(p.get());
    for (LevelObjectPrototype* z : zombies) cell->removeLevelObject(z);
  }
  level()->instantShowRoom(hazard.room);
  ASSERT_FALSE(level()->areZombiesInRoom(hazard.room));
  hazard.room->onLockdownTrigger();
  EXPECT_FALSE(hazard.room->lockdownArmed);
  EXPECT_FALSE(hazard.room->lockedDown);
  EXPECT_TRUE(hazard.architect->lockdownHazards.empty());
  for (Tile* t : doorTiles(level(), hazard.room)) EXPECT_EQ(t->hazard, nullptr);
}

TEST_F(RunWorldTest, TheLockdownIsWatchedFromTheRoomsFirstLoadOnceHoweverOftenItReloads) {
  start(7, 9);
  HazardFixture hazard = findHazardRoom(level());
  ASSERT_NE(hazard.room, nullptr);
  // Generation arms the room; it hangs nothing on it.
  EXPECT_TRUE(hazard.room->lockdownArmed);
  EXPECT_EQ(hazard.architect->lockdownTriggerToken, nullptr);
  TileCell* cell = hazard.room->cells.front();
  for (int y = 0; y < 3; ++y) cell->addLevelObject(std::make_unique<ZombiePrototype>(0), 0, y);
  level()->instantShowRoom(hazard.room);
  // A copy, not a reference: it keeps the first registration's owner alive, so a second
  // registration could not pass for it by reusing its address.
  const std::shared_ptr<void> watched = hazard.architect->lockdownTriggerToken;
  ASSERT_NE(watched, nullptr);
  hazard.room->flushRoom(level());
  level()->instantShowRoom(hazard.room);
  // The same registration (tokens share one marker pointer: compare owners).
  const std::shared_ptr<void>& now = hazard.architect->lockdownTriggerToken;
  // Neither ordered before the other means the same owner. Comparing with == would look at the
  // stored pointers alone and pass for two different registrations.
  EXPECT_TRUE(!now.owner_before(watched) && !watched.owner_before(now));
  // One trigger, one goo per doorway: the handlers were not hung twice.
  hazard.room->onLockdownTrigger();
  // Handlers hung twice would show here as more goo than there are doorways.
  EXPECT_EQ(hazard.architect->lockdownHazards.size(), doorTiles(level(), hazard.room).size());
}

Room_stair* findBlockedStair(Level* level) {
  for (auto& floor : level->building->floors)
    for (auto& room : floor->rooms)
      if (auto* s = dynamic_cast<Room_stair*>(room.get()); s && (s->upBlocked || s->downBlocked)) return s;
  return nullptr;
}

TEST_F(RunWorldTest, ABlockedStairShowsItsBlockerWhichStopsWalkers) {
  start(7, 9);
  Room_stair* stair = findBlockedStair(level());
  ASSERT_NE(stair, nullptr);
  level()->instantShowRoom(stair);
  TileCell* cell = stair->cells.front();
  // The third value is the column of the stair tile in the cell: 0 for the way up, 2 for the way
  // down, both in row 1.
  for (auto [blocked, blocker, x] : {std::tuple{stair->upBlocked, stair->upBlocker, 0},
                                     std::tuple{stair->downBlocked, stair->downBlocker, 2}}) {
    // An open side must have no blocker at all, and the loop moves on before anything is read
    // through the null pointer.
    if (!blocked) {
      EXPECT_EQ(blocker, nullptr);
      continue;
    }
    ASSERT_NE(blocker, nullptr);
    ASSERT_NE(blocker->instance, nullptr);
    EXPECT_TRUE(blocker->instance->sprite->isVisible());
    Tile* stairs = level()->getTileAtCell(cell, x, 1);
    ASSERT_NE(dynamic_cast<TileStairs*>(stairs), nullptr);
    // The tile must point at the very object the blocker made; the next check shows that the
    // position is then refused.
    EXPECT_EQ(stairs->blocking, blocker->instance);
    EXPECT_FALSE(level()->isPositionValid(stairs->getTileGroundPos()));
  }
  // Hidden with its room, and made only once however often the stair loads.
  stair->hideRoom(level());
  // When both sides are blocked, the one going up stands for the pair.
  LevelObjectPrototype* first = stair->upBlocked ? stair->upBlocker : stair->downBlocker;
  EXPECT_FALSE(first->instance->sprite->isVisible());
  level()->flushAllRoomsInFloor(stair->floor);
  level()->instantShowRoom(stair);
  EXPECT_EQ(stair->upBlocked ? stair->upBlocker : stair->downBlocker, first);
  std::size_t blockers = 0;
  for (auto& p : cell->objects) blockers += dynamic_cast<BlockingObjectPrototype*>(p.get()) != nullptr;
  // The two flags add up as 0 or 1 each, so one blocked side expects one prototype. A second one
  // made on reloading would break the equality.
  EXPECT_EQ(blockers, static_cast<std::size_t>(stair->upBlocked) + stair->downBlocked);
}

}  // namespace

namespace {

TEST_F(RunWorldTest, WalkingIntoABlockedStairStopsHerInFrontOfItVisible) {
  start(7, 9);
  Room_stair* stair = findBlockedStair(level());
  ASSERT_NE(stair, nullptr);
  level()->instantShowRoom(stair);
  TileCell* cell = stair->cells.front();
  const int x = stair->upBlocked ? 0 : 2;
  Tile* stairs = level()->getTileAtCell(cell, x, 1);
  // She comes from the tile beside the stairs on the building's side.
  Tile* from = level()->getTileAtCell(cell, x, 1 + stair->direction.dirY);
  ASSERT_NE(stairs, nullptr);
  ASSERT_NE(from, nullptr);
  Player* player = context->getPlayer();
  // Sprite and currentTile are set together, since she is put there and does not walk there.
  player->sprite->setPosition(from->getTileGroundPos());
  player->currentTile = from;
  player->runTarget = stairs->getTileGroundPos();
  player->nextState = player->idleState;
  // The target and the state to follow are set before the change, so they are in place when the
  // running state begins.
  player->machine.changeState(player->runningState);
  // 90 frames are 1.5 seconds of walking against the blocker, with nothing but the player updated.
  for (int i = 0; i < 90; ++i) player->update(kFrame);
  EXPECT_TRUE(player->isInState("idleState"));
  EXPECT_EQ(player->currentTile, from);
  EXPECT_NE(level()->getTileAt(player->getPosition()), stairs);
  EXPECT_TRUE(player->sprite->isVisible());
  EXPECT_FALSE(player->isInState("climbStairStateIn"));
}

}  // namespace

namespace {

// Through the engine's own input, as a finger on the screen: the tutorial box
// takes the touches on it, the rest of the screen still moves her.
TEST(StartRoomInput, TouchingTheTutorialBoxDoesNotMoveHer) {
  // The Director and the engine are shared by the whole process, so what earlier tests left in
  // them is cleared before the launch.
  engine::Director::instance().reset();
  GameEngine::destroyInstance();
  // The launch refuses to go on without the sheet, its frames and the font.
  engine::paths::setAssetsDir(MORVALEN_BUILD_DIR "/assets");
  GameEngine* game = GameEngine::instance();
  auto scene = vexlo::GameScene::create();
  auto context = std::make_shared<GameSceneContext>(20261224, 6);
  scene->setGameContext(context);
  // Captures the scene by value, so the callback shares ownership of it.
  game->launchCallback = [game, scene] { game->changeScene(scene); };
  auto app = std::make_unique<GameApp>();
  ASSERT_TRUE(app->onLaunch());
  auto frames = [](int n) {
    for (int i = 0; i < n; ++i) engine::Director::instance().runFrame(1.0f / 60);
  };
  // The run needs some frames to reach its normal state; the player is fetched after them.
  frames(40);
  Player* player = context->getPlayer();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(context->getStateMachine().getCurrentState(), nullptr);
  ASSERT_EQ(context->getStateMachine().getCurrentState()->label, "gameState");
  const vexlo::Vec2f before = player->getPosition();
  // On a stage 350 high the box reaches up to 20 + 105 = 125, so a touch at y 60 is on it and one
  // at y 300 is above it.
  auto& input = engine::EventDispatcher::shared();
  // The box stands on the bottom of the stage, from y 20 up to 20 + 30% of its height.
  input.touchBegan(0, {120, 60});
  frames(20);
  EXPECT_FALSE(player->isInState("runningState"));
  input.touchEnded(0, {120, 60});
  frames(5);
  // Exact equality is meant: not even a small step is allowed.
  EXPECT_EQ(player->getPosition(), before);
  // Above the box the same tap sends her running.
  input.touchBegan(0, {40, 300});
  frames(3);
  EXPECT_TRUE(player->isInState("runningState"));
  input.touchEnded(0, {40, 300});

  engine::Director::instance().reset();
  app.reset();
  GameEngine::destroyInstance();
}

}  // namespace
