/*
 * Runs one playthrough of a seeded building, from its start room to the return to the main menu.
 * init builds the level, player, player data, states, HUD, messages and camera in that order,
 * because later parts are handed pointers to earlier ones. update then drives a frame: the state
 * machine decides whether the world moves, waits on a message or stands paused, after which
 * progress is saved, the camera follows and the HUD refreshes. The results and the message manager
 * merely request leaving; the next update does the teardown. A null level afterwards tells the
 * saving code that the run is over.
 */
#include "game/gui/GameSceneContext.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/actors/player/PlayerInventory.h"
#include "game/actors/player/PlayerItem.h"
#include "game/actors/zombies/Zombie.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameState.h"
#include "game/core/grading/GameColorManager.h"
#include "game/core/services/GameSocialManager.h"
#include "game/core/services/GameSoundManager.h"
#include "game/gui/GuiMessageManager.h"
#include "game/gui/hud/BottomHud.h"
#include "game/gui/hud/GameGuiGoldDisplay.h"
#include "game/gui/hud/TopHud.h"
#include "game/gui/menu/MainMenuSceneContext.h"
#include "game/gui/windows/GameGameOverSequence.h"
#include "game/level/Camera.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "morvalen/GuiSettings.h"

using vexlo::GameEngine;
using vexlo::GameState;
using vexlo::Vec2f;
using vexlo::plugin_Morvalen::GameGuiGoldDisplay;
using vexlo::plugin_Morvalen::GuiMessageManager;

namespace {

// Orders on the scene: the layer orders set in init run from 0 to 3, the HUD takes 5, the gold
// display 7, messages 10 and the game-over sequence 15. A new element has to find its place among
// these.
constexpr int kHudOrder = 5;
constexpr int kGoldDisplayOrder = 7;
constexpr int kMessageOrder = 10;

}  // namespace

// A seed passed in leaves the shared run seeds untouched. A floor count passed in is used as it
// is; the 6 to 9 check applies to the stored one, so a stored 8 is kept and a stored 12 becomes 6.
GameSceneContext::GameSceneContext(std::optional<int> seedValue, std::optional<int> floors) {
  // The run's seed: the one the mission window drew (and showed), fixed by
  // --seed or from the clock.
  seed = seedValue ? *seedValue : static_cast<int>(GameEngine::instance()->getRunSeeds().takeNext());
  if (floors) {
    floorCount = *floors;
  } else {
    PlayerPersistentData_Morvalen* stored = storedData();
    // A mission is 6 to 9 floors; anything else in memory is not one.
    floorCount =
        stored && stored->missionFloors >= 6 && stored->missionFloors <= 9 ? stored->missionFloors : 6;
  }
}

GameSceneContext::~GameSceneContext() {
  // The camera and the message manager point into the level and this context.
  camera.reset();
  topHud.reset();
  bottomHud.reset();
  messageManager.reset();
  level.reset();
  player = nullptr;
}

// Null when there is no player data or it is of another type, so callers test the result before
// using it.
PlayerPersistentData_Morvalen* GameSceneContext::storedData() {
  return dynamic_cast<PlayerPersistentData_Morvalen*>(GameEngine::instance()->getPlayerData());
}

// Builds the run step by step. Without a scene nothing is set up, and without a start room it
// stops once the level exists, before the player, her data and the HUD are made.
void GameSceneContext::init() {
  GameEngine* game = GameEngine::instance();
  std::shared_ptr<vexlo::GameScene> scene = getGameScene();
  if (!scene) return;

  if (vexlo::GameColorManager* colors = game->getColorManager()) {
    colors->setTransitionPreset("black");
    colors->setColorPreset("black");
    colors->setTransitionAmmount(0.0f);
    colors->enqueueTransition("black", 0.5f);
  }
  leaderboardSubmitted = false;
  scene->setBackgroundGradient(0, 0, 0, 56, 61, 49);
  floorLayerOrder = 0;
  floorOverlayLayerOrder = 1;
  objectsLayerOrder = 2;
  overlayLayerOrder = 3;

  // Every random source of the run starts from its seed.
  game->beginRun(static_cast<std::uint32_t>(seed));
  // Created after beginRun, so whatever the building draws from the run's random sources follows
  // the seed.
  level = std::make_unique<Level>();
  level->init(this, seed, floorCount);
  // The zombies waiting in the cells come to life as their rooms load.
  level->makeLiveObject = [](LevelObjectPrototype* prototype) -> LevelObject* {
    // Prototypes other than zombies yield null here, so they get no live object from this hook.
    if (auto* zombie = dynamic_cast<ZombiePrototype*>(prototype))
      return Zombie::makeZombie(zombie->zombieType);
    return nullptr;
  };
  Building* building = level->building.get();
  if (!building || !building->startCell || !building->startCell->room) {
    engine::logWarning("game", "the building of seed " + std::to_string(seed) + " has no start room");
    return;
  }
  TileCell* start = building->startCell;
  level->instantShowRoom(start->room);
  showFloorPreset();

  // Tile (1, 1) of the start cell is where she stands. If there is none, the middle of the cell is
  // computed from its 90-unit size: column 2, row 1 gives (225, 135).
  Tile* tile = level->getTileAtCell(start, 1, 1);
  const Vec2f position =
      tile ? tile->getTileGroundPos() : Vec2f(90.0f * start->col + 45, 90.0f * start->row + 45);
  player = new Player();
  player->init(level.get(), position, nullptr);

  // Her data is filled from the store before the baseline for saving is taken, so the first frames
  // do not see the loaded items as a change.
  playerData = std::make_unique<PlayerData>();
  playerData->init();
  player->playerData = playerData.get();
  playerData->connectZombieDeath(level.get());
  if (PlayerPersistentData_Morvalen* stored = storedData())
    stored->fillPlayerInventory(*playerData->inventory);
  // What was just read is what the store holds.
  committed = currentProgress();

  gameState = new GameState("gameState");
  pausedState = new GameState("pausedState");
  messageState = new GameState("messageState");
  stateMachine.addState(gameState);
  stateMachine.addState(pausedState);
  stateMachine.addState(messageState);
  // Undoes what the other two states did: input comes back, and the bottom HUD returns to the hide
  // level kept by the exit handler below.
  gameEnterToken = gameState->onEnter.registerObserver([this] {
    if (player) player->inputEnabled = true;
    if (bottomHud) {
      bottomHud->hideLevel = bottomHud->savedHideLevel;
      bottomHud->updateButtons();
    }
  });
  // The world advances in this handler alone, so it stands still in pausedState and messageState.
  // The floor is checked after the player has moved, and the top HUD updates last to show this
  // frame's values.
  gameUpdateToken = gameState->onUpdate.registerObserver([this](float dt) {
    if (level) level->update(dt);
    if (player) player->update(dt);
    if (level) {
      // A copy: a zombie that dies leaves the list.
      const std::vector<Zombie*> zombies = level->zombies;
      // The copy may still list a zombie that an earlier one's update has switched off, hence the
      // test of active.
      for (Zombie* zombie : zombies)
        if (zombie->active) zombie->update(dt);
    }
    if (playerData) playerData->update(dt);
    checkFloorChange();
    if (topHud) topHud->update(dt);
  });
  // Keeps the current hide level before forcing it to 1. Left at 0, the HUD is saved as 0, hidden
  // at 1 and put back to 0 on return. After a death the level is already 1, so 1 is what gets
  // kept.
  gameExitToken = gameState->onExit.registerObserver([this] {
    if (!bottomHud) return;
    bottomHud->savedHideLevel = bottomHud->hideLevel;
    bottomHud->hideLevel = 1;
    bottomHud->updateButtons();
  });
  pausedEnterToken = pausedState->onEnter.registerObserver([this] {
    if (player) player->inputEnabled = false;
  });
  // Besides losing input she is put into her idle state, since the message handlers do not call
  // player->update and could not finish a step or a slash.
  messageEnterToken = messageState->onEnter.registerObserver([this] {
    if (!player) return;
    player->inputEnabled = false;
    if (player->idleState) player->machine.changeState(player->idleState);
  });
  // The way back to play: once the manager has nothing left to show, the game state takes over
  // again.
  messageUpdateToken = messageState->onUpdate.registerObserver([this](float dt) {
    if (!messageManager) return;
    messageManager->update(dt);
    if (messageManager->isEmpty()) stateMachine.changeState(gameState);
  });
  stateMachine.changeState(gameState);

  gameOverOrder = 15;
  leaveRequested = false;
  deathToken = playerData->onDeath.registerObserver([this] { onPlayerDeath(); });

  topHud = std::make_unique<vexlo::plugin_Morvalen::TopHud>();
  topHud->init(this, kHudOrder);
  // Connected before onFloorChange(0) is raised further down, otherwise the top HUD would miss the
  // first floor.
  topHud->connectFloorChange(onFloorChange);
  topHud->connectPlayerData(playerData.get());
  topHud->connectPlayer(player);
  bottomHud = std::make_unique<vexlo::plugin_Morvalen::BottomHud>();
  bottomHud->init(this, kHudOrder);
  bottomHud->connectPlayerData(playerData.get());
  // checkFloorChange reports differences from currentFloor, so the starting floor has to be
  // announced by hand.
  currentFloor = 0;
  onFloorChange(0);

  // The pointers and callbacks are set before init, so the manager has them from the start.
  messageManager = std::make_unique<GuiMessageManager>();
  messageManager->stateMachine = &stateMachine;
  messageManager->playerData = playerData.get();
  messageManager->setRunExitFlag = [](bool on) {
    if (PlayerPersistentData_Morvalen* stored = storedData()) stored->runExitFlag = on;
  };
  messageManager->requestLeaveToMenu = [this] { requestLeave(); };
  messageManager->init(this, kMessageOrder);

  // As if she had walked in: what the first room starts on entry starts now.
  start->room->onPlayerEnterRoom();
  configMessages();

  goldDisplay = GameGuiGoldDisplay::create();
  goldDisplay->highlightPicture = "GUI/guiBoxHighlight.png";
  goldDisplay->boxPicture = "GUI/guiBox.png";
  goldDisplay->coinIcon = "GUI/Symbol/coin.png";
  goldDisplay->init();
  // A change of gold brings up the display. The pointers are tested because the observer belongs
  // to this context and reads two of its members.
  goldToken = playerData->onGoldChanged.registerObserver([this] {
    if (!goldDisplay || !playerData) return;
    goldDisplay->setVal(playerData->gold);
    goldDisplay->show(2);
  });
  scene->addChild(goldDisplay, kGoldDisplayOrder);

  camera = std::make_unique<Camera>();
  camera->init(level.get(), player->getPosition(), {});

  // The back key counts in the game state alone; while a message or the results are up it is
  // ignored.
  backKeyToken = game->onBackKey.registerObserver([this] {
    if (stateMachine.getCurrentState() == gameState && messageManager) messageManager->pushConfirmExitGui();
  });
  engine::logInfo("game", "run of " + std::to_string(floorCount) + " floors, seed " + std::to_string(seed) +
                              ", start cell (" + std::to_string(start->col) + ", " +
                              std::to_string(start->row) + ")");
}

// Tells the player when a picked-up item went to the locker instead of the bag. Does nothing
// without an inventory.
void GameSceneContext::configMessages() {
  if (!playerData || !playerData->inventory) return;
  inventoryFullToken = playerData->inventory->onItemToLocker.registerObserver([this](std::string name) {
    if (messageManager)
      messageManager->pushMessageWithIcon("Inventory full", name + " added to your locker",
                                          "Object/LockersRed.png", 1.0f, nullptr);
  });
}

// Only sets a flag, because the callers are callbacks of the message manager and the game-over
// sequence. Leaving at once would destroy them while their own code is still running; update does
// it at the start of the next frame.
void GameSceneContext::requestLeave() {
  leaveTarget = 0;
  leaveRequested = true;
}

// Called again each frame until it succeeds: she must stand on a tile whose room has a floor, and
// the colour manager must have finished loading. presetShown then keeps it from running twice.
void GameSceneContext::showFloorPreset() {
  if (presetShown || !player || !player->currentTile || !player->currentTile->room ||
      !player->currentTile->room->floor)
    return;
  vexlo::GameColorManager* colors = GameEngine::instance()->getColorManager();
  if (!colors || !colors->isLoadReady()) return;
  presetShown = true;
  player->currentTile->room->floor->enablePreset(0.3f);
}

// Compares the floor under her with the last one announced. On a walk over floors 0, 1, 2, 1 it
// announces 1, 2 and 1, while highestFloor ends at 2, the value recordRun reports.
void GameSceneContext::checkFloorChange() {
  if (!player || !player->currentTile || !player->currentTile->room || !player->currentTile->room->floor)
    return;
  const int floor = player->currentTile->room->floor->index;
  if (floor == currentFloor) return;
  currentFloor = floor;
  if (floor > highestFloor) highestFloor = floor;
  onFloorChange(floor);
}

// Starts the game-over sequence once; a second death signal finds it in place and returns. The
// world goes on updating while she fades, because the change to pausedState waits for
// onPlayerFaded.
void GameSceneContext::onPlayerDeath() {
  if (gameOverSequence) return;
  if (bottomHud) {
    bottomHud->hideLevel = 1;
    bottomHud->updateButtons();
  }
  if (topHud && topHud->root) topHud->root->setVisible(false);
  const int kills = level ? level->killCount : 0;
  PlayerPersistentData_Morvalen* stored = storedData();
  const int previousRecord = stored ? stored->getKillRecord() : 0;
  engine::logInfo("game", "she is dead: " + std::to_string(kills) + " kills, the record was " +
                              std::to_string(previousRecord));

  using vexlo::plugin_Morvalen::GameGameOverSequence;
  gameOverSequence = GameGameOverSequence::create();
  if (std::shared_ptr<vexlo::GameScene> scene = getGameScene())
    scene->addChild(gameOverSequence, gameOverOrder);
  if (player) gameOverSequence->player = player->sprite;
  if (level) {
    // The sequence gets the level's own layers, so the level has to outlive it; leave is what ends
    // both.
    gameOverSequence->floorLayer = level->floorLayer;
    gameOverSequence->floorOverlayLayer = level->floorOverlayLayer;
    gameOverSequence->objectsLayer = level->objectsLayer;
    gameOverSequence->overlayLayer = level->overlayLayer;
  }
  gameOverSequence->boxPicture = "GUI/guiBox.png";
  gameOverSequence->highlightPicture = "GUI/guiBoxHighlight.png";
  gameOverSequence->killCount = kills;
  gameOverSequence->previousRecord = previousRecord;
  // The record is raised only after the sequence has read the old one.
  if (stored) stored->setNewZombieKillRecord(kills);
  // The results screen's leaderboard lists this run already.
  recordRun();
  gameOverSequence->init();
  playerFadedToken = gameOverSequence->onPlayerFaded.registerObserver([this] {
    engine::logInfo("game", "she has faded out: the results");
    stateMachine.changeState(pausedState);
  });
  // With runExitFlag set, leave skips the music fade.
  mainMenuToken = gameOverSequence->onMainMenu.registerObserver([this] {
    // The menu music the results started plays on into the menu.
    if (PlayerPersistentData_Morvalen* data = storedData()) data->runExitFlag = true;
    requestLeave();
  });
}

// Adds the run to the leaderboard a single time, although both death and saveRun call it. The flag
// is set before the social manager is looked up, so a run without one is not tried again.
void GameSceneContext::recordRun() {
  if (runRecorded || !level) return;
  runRecorded = true;
  if (vexlo::GameSocialManager* social = GameEngine::instance()->getSocialManager())
    social->addRunGMSLeaderBoard(morvalen::settings::kLeaderboardId, level->killCount, highestFloor,
                                 std::to_string(seed));
}

// Leaving comes first, so the rest of that frame finds null pointers and passes over them. Saving
// follows the state update, so gold gained this frame is already counted.
void GameSceneContext::update(float dt) {
  if (leaveRequested) leave();
  stateMachine.update(dt);
  commitChanges(dt);
  showFloorPreset();
  // During an attack the camera keeps its old target, so it does not chase her through the slash.
  if (player && camera && !player->isInState("attackState")) camera->target = player->getPosition();
  if (camera) camera->update(dt);
  if (bottomHud) bottomHud->update(dt);
  // Runs last, when the states, the camera and the HUD are done with the level's objects for this
  // frame.
  if (level) level->flushRecycleBin();
}

// Used both when leaving and when quitting mid-run. The result tells whether the store was
// written, not whether the leaderboards were reached; with no store it is false.
bool GameSceneContext::saveRun() {
  PlayerPersistentData_Morvalen* stored = storedData();
  bool saved = false;
  if (stored) {
    if (playerData && playerData->inventory) stored->savePlayerInventory(*playerData->inventory);
    stored->setNewZombieKillRecord(level ? level->killCount : 0);
    saved = stored->commitAllPersistentData();
    if (!saved) engine::logWarning("game", "the stored entries could not be saved");
  }
  recordRun();
  vexlo::GameSocialManager* social = GameEngine::instance()->getSocialManager();
  // The flag is set only once a score has been handed over, so without a connection a later call
  // can still do it.
  if (!leaderboardSubmitted && stored && social && social->isConnectedToGMS()) {
    social->addScoreGMSLeaderBoard(morvalen::settings::kLeaderboardId, stored->getKillRecord());
    leaderboardSubmitted = true;
  }
  return saved;
}

// Empty slots are skipped, so a bag of A, nothing, B is noted as A, B.
GameSceneContext::Progress GameSceneContext::currentProgress() const {
  Progress now;
  if (!playerData) return now;
  now.gold = playerData->gold;
  if (const PlayerInventory* inventory = playerData->inventory.get()) {
    for (const auto& item : inventory->bag)
      if (item) now.bag.push_back(item->name);
    for (const auto& item : inventory->locker)
      if (item) now.locker.push_back(item->name);
  }
  return now;
}

// Says whether gold or items have moved away from the last committed state. With no committed
// state yet, the answer is yes.
bool GameSceneContext::progressDiffers() const {
  if (!playerData) return false;
  if (!committed || playerData->gold != committed->gold) return true;
  const PlayerInventory* inventory = playerData->inventory.get();
  if (!inventory) return false;
  // Compared in place: this runs every frame.
  auto differs = [](const std::vector<std::unique_ptr<PlayerItem>>& items, const std::vector<std::string>& names) {
    // n counts filled slots, matching the gapless lists of currentProgress. An item moved over an
    // empty slot is no difference, but two items trading places are.
    std::size_t n = 0;
    for (const auto& item : items) {
      if (!item) continue;
      if (n >= names.size() || names[n] != item->name) return true;
      ++n;
    }
    // Catches items that are gone: with two names committed and one item left, n ends at 1.
    return n != names.size();
  };
  return differs(inventory->bag, committed->bag) || differs(inventory->locker, committed->locker);
}

void GameSceneContext::commitChanges(float dt) {
  if (!level || !playerData) return;  // left already: leaving saved it all
  // The timer keeps growing while nothing changes, so the first change after a quiet spell is
  // saved at once; later ones wait for kCommitSpacing. Testing the time first also spares the
  // comparison.
  sinceCommit += dt;
  if (sinceCommit < kCommitSpacing || !progressDiffers()) return;
  commitProgress();
}

// Writes gold and items while the run goes on; kills are left to saveRun.
bool GameSceneContext::commitProgress() {
  PlayerPersistentData_Morvalen* stored = storedData();
  if (!stored || !playerData || !level) return false;
  // Timer and baseline are reset before the write and whatever its outcome, so a store that fails
  // is not written to again on the very next frame.
  sinceCommit = 0;
  committed = currentProgress();
  stored->gold = playerData->gold;
  if (playerData->inventory) stored->savePlayerInventory(*playerData->inventory);
  const bool saved = stored->commitAllPersistentData();
  if (!saved) engine::logWarning("game", "the run's gold and items could not be saved");
  return saved;
}

// False means either that the run was already left or that the write failed.
bool GameSceneContext::saveOnQuit() {
  // Once the run was left, its results are saved already.
  if (!level) return false;
  const bool saved = saveRun();
  PlayerPersistentData_Morvalen* stored = storedData();
  engine::logInfo("game", "quitting mid-run: saved " + std::to_string(stored ? stored->gold : 0) + " gold, " +
                              std::to_string(level->killCount) + " kills");
  return saved;
}

// Saves, then takes the run apart and opens the main menu. Results are saved first because saveRun
// reads the level and the player data.
void GameSceneContext::leave() {
  leaveRequested = false;
  GameEngine* game = GameEngine::instance();
  PlayerPersistentData_Morvalen* stored = storedData();
  const int kills = level ? level->killCount : 0;
  saveRun();
  if (!(stored && stored->runExitFlag)) {
    if (vexlo::GameSoundManager* sound = game->getSoundManager())
      sound->fadeIn_BGM("", 0.0f, 0.5f, true, 1.0f);
  }
  engine::logInfo("game", "leaving the run: " + std::to_string(kills) + " kills, back to the main menu");

  std::shared_ptr<vexlo::GameScene> scene = getGameScene();
  camera.reset();
  if (level && scene) {
    // The layers are taken off the scene while the level can still name them; after the reset
    // below their pointers would be gone.
    for (const auto& layer :
         {level->floorLayer, level->floorOverlayLayer, level->objectsLayer, level->overlayLayer})
      if (layer) scene->removeChild(layer);
  }
  level.reset();
  player = nullptr;
  topHud.reset();
  bottomHud.reset();
  messageManager.reset();
  // This frame's state update still runs, in "messageState" or "pausedState":
  // it must find nothing to touch.
  messageUpdateToken.reset();
  gameUpdateToken.reset();
  // The observers are dropped before the sequence whose signals they listen to.
  if (gameOverSequence) {
    if (scene) scene->removeChild(gameOverSequence);
    playerFadedToken.reset();
    mainMenuToken.reset();
    gameOverSequence.reset();
  }

  std::shared_ptr<vexlo::GameScene> menu = vexlo::GameScene::create();
  menu->setGameContext(std::make_shared<MainMenuSceneContext>());
  game->changeScene(menu);
}

// A default position when there is no player, as after leave.
Vec2f GameSceneContext::getPlayerPos() {
  return player ? player->getPosition() : Vec2f();
}

// Null without a player, and also while she stands on no known tile.
Tile* GameSceneContext::getPlayerTile() {
  return player ? player->currentTile : nullptr;
}
