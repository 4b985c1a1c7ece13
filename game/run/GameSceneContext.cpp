/*
 * Carries one run from its seed to its results. init builds the level, the player, her data, the
 * HUD, the messages and the camera, and ties them together with observers whose tokens are kept
 * here. Each frame, update drives a state machine: the game state moves the world, the message
 * state moves only the windows, and the paused state moves neither. Death or a cleared building
 * leads to showResults. Leaving is only requested by callbacks; the next update carries it out,
 * saving first, then dropping the level and opening the menu. Gold and items are also stored along
 * the way.
 */
#include "game/run/GameSceneContext.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/KeyCode.h"
#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/inventory/PlayerInventory.h"
#include "game/inventory/PlayerItem.h"
#include "game/actors/zombies/Zombie.h"
#include "game/building/architects/ArchitectFirstRoom.h"
#include "game/building/architects/ArchitectHazardRoom.h"
#include "game/building/Building.h"
#include "game/building/BuildingFloor.h"
#include "game/building/TileCell.h"
#include "game/building/prototypes/ZombiePrototype.h"
#include "game/building/rooms/Room.h"
#include "game/controls/DirectControls.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameState.h"
#include "game/core/RunSeeds.h"
#include "game/core/grading/GameColorManager.h"
#include "game/core/services/GameSocialManager.h"
#include "game/core/services/GameSoundManager.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/gui/GuiMessageManager.h"
#include "game/gui/drawing/GuiCommon.h"
#include "game/gui/hud/BottomHud.h"
#include "game/gui/hud/GameGuiGoldDisplay.h"
#include "game/gui/hud/TopHud.h"
#include "game/gui/hud/TopHudPowerBar.h"
#include "game/gui/menu/MainMenuSceneContext.h"
#include "game/gui/windows/GameConfirmDialog.h"
#include "game/gui/windows/GameGameOverSequence.h"
#include "game/gui/windows/GameLeaderboardWindow.h"
#include "game/gui/windows/GamePauseWindow.h"
#include "game/level/Camera.h"
#include "game/level/Level.h"
#include "game/level/Tile.h"
#include "game/map/FloorMapRecord.h"
#include "game/map/FloorMapWindow.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "game/teaching/Lessons.h"
#include "morvalen/GuiSettings.h"

using vexlo::GameEngine;
using vexlo::GameState;
using vexlo::Vec2f;
using vexlo::plugin_Morvalen::GameGuiGoldDisplay;
using vexlo::plugin_Morvalen::GuiMessageManager;

namespace {

// The level's four layers take orders 0 to 3 in init and the results take 15, so what is listed
// here lies between them.
constexpr int kHudOrder = 5;
constexpr int kGoldDisplayOrder = 7;
constexpr int kMessageOrder = 10;
// Over the message windows and the tutorial, under the game over.
constexpr int kPauseOrder = 12;

}  // namespace

GameSceneContext::GameSceneContext(std::optional<int> seedValue, std::optional<int> floors) {
  // The run's seed: the one the mission window drew (and showed), fixed by
  // --seed or from the clock.
  seed = seedValue ? *seedValue : static_cast<int>(GameEngine::instance()->getRunSeeds().takeNext());
  // A floor count passed in is used as it is; only the stored one is checked. Stored 7 gives 7,
  // while stored 12 or no stored data gives 6.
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
  // Comes first because an open pause window has the engine's world held and its back key
  // redirected, and both must be given back.
  closePauseWindow();
  // The camera and the message manager point into the level and this context.
  controls.reset();
  // The engine's key event calls into this context, so the observer goes before the map record,
  // the level and the messages it reaches for.
  mapKeyToken.reset();
  mapRunOverToken.reset();
  mapRecord.reset();
  lessons.reset();
  camera.reset();
  topHud.reset();
  bottomHud.reset();
  messageManager.reset();
  level.reset();
  player = nullptr;
}

// Gives null both when the engine has no player data and when the data is of another type, so a
// caller has to test before reading through it.
PlayerPersistentData_Morvalen* GameSceneContext::storedData() {
  return dynamic_cast<PlayerPersistentData_Morvalen*>(GameEngine::instance()->getPlayerData());
}

void GameSceneContext::init() {
  GameEngine* game = GameEngine::instance();
  std::shared_ptr<vexlo::GameScene> scene = getGameScene();
  if (!scene) return;

  // The screen starts black; showFloorPreset lifts it once the floor's colours can be shown.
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
  // Created after beginRun, so that whatever the building draws at random follows from the seed.
  // The member is set before init and before the first room is shown, since watchForTheRun needs
  // it for a hazard room.
  level = std::make_unique<Level>();
  level->init(this, seed, floorCount);
  // The zombies waiting in the cells come to life as their rooms load.
  level->makeLiveObject = [](LevelObjectPrototype* prototype) -> LevelObject* {
    // Only zombie prototypes become live objects here; for another kind the answer is null.
    if (auto* zombie = dynamic_cast<ZombiePrototype*>(prototype))
      return Zombie::makeZombie(zombie->zombieType);
    return nullptr;
  };
  Building* building = level->building.get();
  // After this early return there is a level but no player, state, HUD or camera, which is one
  // reason why update and the accessors test their pointers.
  if (!building || !building->startCell || !building->startCell->room) {
    engine::logWarning("game", "the building of seed " + std::to_string(seed) + " has no start room");
    return;
  }
  TileCell* start = building->startCell;
  level->instantShowRoom(start->room);
  showFloorPreset();

  Tile* tile = level->getTileAtCell(start, 1, 1);
  // Without a tile the middle of the cell is worked out from its size of 90: column 2, row 1 gives
  // (225, 135).
  const Vec2f position =
      tile ? tile->getTileGroundPos() : Vec2f(90.0f * start->col + 45, 90.0f * start->row + 45);
  // This context never deletes the player; it only clears its pointer when the level goes.
  player = new Player();
  player->init(level.get(), position, nullptr);

  playerData = std::make_unique<PlayerData>();
  playerData->init();
  player->playerData = playerData.get();
  playerData->connectZombieDeath(level.get());
  // Filled before configMessages registers its locker observer, so loading stored items cannot
  // raise the "Inventory full" message. It also precedes the snapshot below, or the loaded items
  // would count as a change to be stored.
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
  // Entering and leaving the game state are a pair: leaving remembers the hide level and hides the
  // buttons, entering puts the remembered level back. Buttons that the start room had hidden
  // before a message thus stay hidden after it.
  gameEnterToken = gameState->onEnter.registerObserver([this] {
    if (player) player->inputEnabled = true;
    if (bottomHud) {
      bottomHud->hideLevel = bottomHud->savedHideLevel;
      bottomHud->updateButtons();
    }
  });
  gameUpdateToken = gameState->onUpdate.registerObserver([this](float dt) {
    if (controls) controls->update(dt);
    if (level) level->update(dt);
    if (player) player->update(dt);
    if (mapRecord && level && player) mapRecord->observe(*level, player->getPosition());
    if (lessons && level && player) lessons->update(dt, *level, *player, playerData.get());
    if (level) {
      // A copy (a zombie that dies leaves the list), kept from frame to frame.
      std::vector<Zombie*>& zombies = zombiesUpdating_;
      // A zombie killed by an earlier one in this loop stays in the copy, so its active flag is
      // read just before its own turn.
      zombies.assign(level->zombies.begin(), level->zombies.end());
      for (Zombie* zombie : zombies)
        if (zombie->active) zombie->update(dt);
    }
    if (playerData) playerData->update(dt);
    // Runs after the player has moved, so a floor she has just reached is reported in the same
    // frame.
    checkFloorChange();
    if (topHud) topHud->update(dt);
  });
  gameExitToken = gameState->onExit.registerObserver([this] {
    if (controls) controls->release();
    if (!bottomHud) return;
    bottomHud->savedHideLevel = bottomHud->hideLevel;
    bottomHud->hideLevel = 1;
    bottomHud->updateButtons();
  });
  // No update observer is registered for this state, so entering it stops the level, the player,
  // the zombies and the messages alike.
  pausedEnterToken = pausedState->onEnter.registerObserver([this] {
    if (player) player->inputEnabled = false;
  });
  messageEnterToken = messageState->onEnter.registerObserver([this] {
    if (!player) return;
    player->inputEnabled = false;
    // She is not updated while a message is open, so she is put into her idle state first instead
    // of halting in the middle of a step or a slash.
    if (player->idleState) player->machine.changeState(player->idleState);
  });
  messageUpdateToken = messageState->onUpdate.registerObserver([this](float dt) {
    if (!messageManager) return;
    messageManager->update(dt);
    // Asked after the update, which may have closed the last window. The manager may be gone only
    // before the update, hence the test above.
    if (messageManager->isEmpty()) stateMachine.changeState(gameState);
  });
  // The observers are registered before this, so entering the game state already switches her
  // input on. The bottom HUD does not exist yet, which is why the enter observer tests for it.
  stateMachine.changeState(gameState);

  gameOverOrder = 15;
  leaveRequested = false;
  deathToken = playerData->onDeath.registerObserver([this] { onPlayerDeath(); });

  topHud = std::make_unique<vexlo::plugin_Morvalen::TopHud>();
  topHud->init(kHudOrder);
  // Connected before the first onFloorChange below, or the bar would miss the starting floor.
  topHud->connectFloorChange(onFloorChange);
  topHud->connectPlayerData(playerData.get());
  topHud->connectPlayer(player);
  bottomHud = std::make_unique<vexlo::plugin_Morvalen::BottomHud>();
  bottomHud->init(kHudOrder);
  bottomHud->connectPlayerData(playerData.get());
  currentFloor = 0;
  // Announced by hand: checkFloorChange reports only a floor that differs from currentFloor, and
  // that is 0 already.
  onFloorChange(0);
  // The controls take plain pointers to the player and the bottom HUD, so the destructor drops
  // them before either.
  controls = std::make_unique<vexlo::plugin_Morvalen::DirectControls>(player, bottomHud.get());
  mapRecord = std::make_unique<vexlo::plugin_Morvalen::FloorMapRecord>();
  // One look before the first frame, so that openMap has a remembered floor even if it is asked
  // for at once.
  mapRecord->observe(*level, player->getPosition());
  {
    // The map's button, at the right under the top bar.
    auto button = vexlo::ButtonVexlo::create("GUI/guiBox.png", "GUI/guiBoxHighlight.png", "Map", 8, 1);
    button->setNineSliceEnabled(true);
    button->setAnchorPoint({1.0f, 1.0f});
    button->setContentSize({30.0f, 16.0f});
    const vexlo::Size stage = scene->getStageSize();
    // The anchor is the top-right corner, so this places that corner 3 units from the right edge
    // and 52 below the top at whatever stage size.
    button->setPosition(stage.width - 3.0f, stage.height - 52.0f);
    button->setName("mapButton");
    button->setTouchEnabled(true);
    button->setClickCallback([this](engine::Widget&) { openMap(); });
    auto holder = vexlo::GameObject::create();
    holder->setName("MapButton");
    holder->getNode()->addChild(button, 0);
    scene->addChild(holder, kHudOrder);
    mapButton = holder;
    // Gone with the run: the results cover the screen.
    mapRunOverToken = onRunOver.registerObserver([holder] { holder->setVisible(false); });
  }
  {
    auto layer = vexlo::GameObject::create();
    layer->setName("Lessons");
    scene->addChild(layer, kHudOrder);
    // The bar's place is looked up each time it is asked for, with a fixed point as the answer
    // when the HUD or the bar's background is missing.
    lessons = std::make_unique<vexlo::plugin_Morvalen::Lessons>(storedData(), layer, [this] {
      vexlo::plugin_Morvalen::TopHudPowerBar* bar = topHud ? topHud->powerBar.get() : nullptr;
      if (!bar || !bar->background) return Vec2f(60.0f, 320.0f);
      return bar->background->convertToWorldCoordinates(Vec2f());
    });
  }
  // Tab opens and closes the map, and does nothing while the pause window is up.
  mapKeyToken = game->onKeyPressed.registerObserver([this](int code) {
    if (code != engine::kKeyTab || pauseWindow) return;
    if (isMapOpen()) {
      // isMapOpen has just found the window alive, so lock gives a window here. Closing goes
      // through onClose, the same event that takes the message off the queue.
      mapWindow.lock()->onClose();
    } else {
      openMap();
    }
  });

  messageManager = std::make_unique<GuiMessageManager>();
  messageManager->stateMachine = &stateMachine;
  messageManager->playerData = playerData.get();
  messageManager->setRunExitFlag = [](bool on) {
    if (PlayerPersistentData_Morvalen* stored = storedData()) stored->runExitFlag = on;
  };
  // The manager calls this from its own code, and leaving destroys the manager, so it may only ask
  // for the departure.
  messageManager->requestLeaveToMenu = [this] { requestLeave(); };
  messageManager->showLevelClear = [this] { showLevelClear(); };
  // Ready before the entry event below, like the bottom HUD, the message state and the player
  // data: the start room's handler asks this context for them.
  messageManager->init(kMessageOrder);

  // As if she had walked in: what the first room starts on entry starts now.
  start->room->onPlayerEnterRoom();
  configMessages();

  goldDisplay = GameGuiGoldDisplay::create();
  goldDisplay->highlightPicture = "GUI/guiBoxHighlight.png";
  goldDisplay->boxPicture = "GUI/guiBox.png";
  goldDisplay->coinIcon = "GUI/Symbol/coin.png";
  goldDisplay->init();
  // Registered after the inventory and gold were set up, so the display appears for a change
  // during the run and not for what she started with.
  goldToken = playerData->onGoldChanged.registerObserver([this] {
    if (!goldDisplay || !playerData) return;
    goldDisplay->setVal(playerData->gold);
    goldDisplay->show(2);
  });
  scene->addChild(goldDisplay, kGoldDisplayOrder);

  camera = std::make_unique<Camera>();
  camera->init(level.get(), player->getPosition(), {});

  // The confirmation is offered only from the game state, so a back key during a message adds no
  // second window. While paused, the engine's override sends the key to the pause window.
  backKeyToken = game->onBackKey.registerObserver([this] {
    if (stateMachine.getCurrentState() == gameState && messageManager) messageManager->pushConfirmExitGui();
  });
  // Ties this context's own constant to the engine's key codes: P is 15 keys after A, and a
  // changed code stops the build.
  static_assert(kPauseKey == engine::kKeyA + ('p' - 'a'));
  pauseKeyToken = game->onKeyPressed.registerObserver([this](int code) {
    // P, or a gamepad's Start.
    if (code != kPauseKey && code != engine::kKeyPadStart) return;
    if (pauseWindow)
      resume();
    else
      openPause();
  });
  makePauseButton();
  engine::logInfo("game", "run of " + std::to_string(floorCount) + " floors, seed " + std::to_string(seed) +
                              ", start cell (" + std::to_string(start->col) + ", " +
                              std::to_string(start->row) + ")");
}

bool GameSceneContext::isMapOpen() const {
  // A closed window may live on among the manager's retired ones a while.
  const auto window = mapWindow.lock();
  return window && messageManager && messageManager->front() == window.get();
}

void GameSceneContext::openMap() {
  if (!messageManager || !mapRecord || !level || !player) return;
  // The map opens only from running play with no message waiting and no pause; otherwise it would
  // join a queue and appear later with an old position.
  if (stateMachine.getCurrentState() != gameState || !messageManager->isEmpty() || pauseWindow) return;
  const BuildingFloor* floor = mapRecord->currentFloor();
  const vexlo::plugin_Morvalen::FloorMapRecord::Floor* memory = floor ? mapRecord->floor(floor) : nullptr;
  if (!memory) return;
  auto window = vexlo::plugin_Morvalen::FloorMapWindow::create();
  window->floor = floor;
  window->memory = *memory;
  window->position = player->getPosition();
  window->floorTitle = vexlo::plugin_Morvalen::TopHud::floorName(currentFloor);
  // Handed over to pushMessage and not freed here. It also carries the close observer's token, so
  // the observer lasts as long as the message's data does.
  auto* data = new vexlo::plugin_Morvalen::GuiMessageManager::MessageData;
  data->window = window;
  data->customGui = true;
  data->firstToken = window->onClose.registerObserver([this] {
    if (messageManager) messageManager->popMessage();
  });
  // Held weakly: the message manager decides how long the window lives, and isMapOpen finds out
  // whether it still does.
  mapWindow = window;
  vexlo::plugin_Morvalen::gui::playClick();
  messageManager->pushMessage(data);
}

void GameSceneContext::configMessages() {
  if (!playerData || !playerData->inventory) return;
  inventoryFullToken = playerData->inventory->onItemToLocker.registerObserver([this](std::string name) {
    if (messageManager)
      messageManager->pushMessageWithIcon("Inventory full", name + " added to your locker",
                                          "Object/LockersRed.png", 1.0f, nullptr);
  });
}

// Only raises a flag. It is called from windows and sequences that leave destroys, so the work
// waits until the next update, when none of them is running.
void GameSceneContext::requestLeave() {
  leaveTarget = 0;
  leaveRequested = true;
}

// Called from init and then every frame until it succeeds once. It waits until she stands on a
// tile of a room with a floor and the colour manager is ready.
void GameSceneContext::showFloorPreset() {
  if (presetShown || !player || !player->currentTile || !player->currentTile->room ||
      !player->currentTile->room->floor)
    return;
  vexlo::GameColorManager* colors = GameEngine::instance()->getColorManager();
  if (!colors || !colors->isLoadReady()) return;
  presetShown = true;
  player->currentTile->room->floor->enablePreset(0.3f);
}

// Off any room the last floor stays in force. highestFloor only rises: going 0, 1, 2, 1 ends with
// currentFloor 1 and highestFloor 2, after three announcements.
void GameSceneContext::checkFloorChange() {
  if (!player || !player->currentTile || !player->currentTile->room || !player->currentTile->room->floor)
    return;
  const int floor = player->currentTile->room->floor->index;
  if (floor == currentFloor) return;
  currentFloor = floor;
  if (floor > highestFloor) highestFloor = floor;
  onFloorChange(floor);
}

void GameSceneContext::onPlayerDeath() {
  if (gameOverSequence) return;
  showResults(false);
}

void GameSceneContext::showLevelClear() {
  if (gameOverSequence) return;
  runOver = true;
  runWon = true;
  // Must come before the state change below. Leaving the message state fires its exit event, on
  // which the start room would show its tutorial again had it not dropped that observer here.
  onRunOver();
  // The world stops at once; no window is left to return to the game.
  stateMachine.changeState(pausedState);
  if (messageManager) messageManager->popMessage();
  showResults(true);
}

void GameSceneContext::showResults(bool won) {
  // After a cleared level the flag is set already, so the end of the run is announced once on
  // either path.
  if (!runOver) {
    runOver = true;
    runWon = won;
    onRunOver();
  }
  if (bottomHud) {
    bottomHud->hideLevel = 1;
    bottomHud->updateButtons();
  }
  if (topHud && topHud->root) topHud->root->setVisible(false);
  if (pauseButtonHolder) pauseButtonHolder->setVisible(false);
  if (pauseButton) pauseButton->setTouchEnabled(false);
  const int kills = level ? level->killCount : 0;
  PlayerPersistentData_Morvalen* stored = storedData();
  const int previousRecord = stored ? stored->getKillRecord() : 0;
  engine::logInfo("game", std::string(won ? "she left the building: " : "she is dead: ") +
                              std::to_string(kills) + " kills, the record was " +
                              std::to_string(previousRecord));

  using vexlo::plugin_Morvalen::GameGameOverSequence;
  gameOverSequence = GameGameOverSequence::create();
  if (std::shared_ptr<vexlo::GameScene> scene = getGameScene())
    scene->addChild(gameOverSequence, gameOverOrder);
  // The sequence gets what it works on and shows before its init below.
  if (player) gameOverSequence->player = player->sprite;
  if (level) {
    gameOverSequence->floorLayer = level->floorLayer;
    gameOverSequence->floorOverlayLayer = level->floorOverlayLayer;
    gameOverSequence->objectsLayer = level->objectsLayer;
    gameOverSequence->overlayLayer = level->overlayLayer;
  }
  gameOverSequence->boxPicture = "GUI/guiBox.png";
  gameOverSequence->highlightPicture = "GUI/guiBoxHighlight.png";
  gameOverSequence->killCount = kills;
  gameOverSequence->previousRecord = previousRecord;
  gameOverSequence->won = won;
  gameOverSequence->floorReached = highestFloor;
  gameOverSequence->goldEarned = playerData ? playerData->goldEarned : 0;
  gameOverSequence->seconds = static_cast<int>(runSeconds);
  gameOverSequence->deathDisks = stored ? stored->deathDisks : 0;
  gameOverSequence->seed = std::to_string(seed);
  // The record is raised only after the sequence has read the old one.
  if (stored) stored->setNewZombieKillRecord(kills);
  // The results screen's leaderboard lists this run already.
  recordRun();
  gameOverSequence->init();
  // After a death the game state runs on until she has faded out, and only then does the world
  // stop. After a win it has stopped already.
  playerFadedToken = gameOverSequence->onPlayerFaded.registerObserver([this] {
    engine::logInfo("game", "she has faded out: the results");
    stateMachine.changeState(pausedState);
  });
  mainMenuToken = gameOverSequence->onMainMenu.registerObserver([this] {
    // The menu music the results started plays on into the menu.
    if (PlayerPersistentData_Morvalen* data = storedData()) data->runExitFlag = true;
    requestLeave();
  });
}

// Both the results and saveRun come here, and the first call counts: a run whose results were
// shown is not added again on leaving. The mark is set even when there is no social manager. A run
// quit midway is recorded as not won.
void GameSceneContext::recordRun() {
  if (runRecorded || !level) return;
  runRecorded = true;
  vexlo::GameSocialManager::RunReport run;
  run.kills = level->killCount;
  run.floor = highestFloor;
  run.seed = std::to_string(seed);
  run.won = runWon;
  run.seconds = static_cast<int>(runSeconds);
  run.gold = playerData ? playerData->goldEarned : 0;
  vexlo::GameSocialManager* social = GameEngine::instance()->getSocialManager();
  if (!social) return;
  social->addRunGMSLeaderBoard(morvalen::settings::kLeaderboardId, run);
  // The day's scored attempt also goes on the day's board.
  if (!GameEngine::instance()->getRunSeeds().currentDaily().empty())
    social->addRunGMSLeaderBoard(
        vexlo::plugin_Morvalen::GameLeaderboardWindow::dailyBoardId(morvalen::settings::kLeaderboardId), run);
}

void GameSceneContext::update(float dt) {
  // Done before anything else in the frame. The rest of this update still runs afterwards with the
  // level, the HUD and the messages gone, so each step tests its pointer.
  if (leaveRequested) leave();
  // The run's clock: game time, windows included, "pausedState" not.
  if (!runOver && level && stateMachine.getCurrentState() != pausedState) runSeconds += dt;
  stateMachine.update(dt);
  // Placed after the states, so gold or items gained in this frame are compared in this frame.
  commitChanges(dt);
  showFloorPreset();
  // During a dash the target stays where it was last set, and the camera catches up when the dash
  // ends.
  if (player && camera && !player->isDashing()) camera->target = player->getPosition();
  if (camera) camera->update(dt);
  if (bottomHud) bottomHud->update(dt);
  // Emptied last, when this frame's loops no longer hold pointers to the level's objects.
  if (level) level->flushRecycleBin();
}

// Must run while the level and the player data still exist. The result tells only whether the
// stored entries were written; the leaderboards do not affect it, and without stored data it is
// false.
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
  // Sent at most once per run. Without a connection the mark stays unset, so a later save can
  // still send the record.
  if (!leaderboardSubmitted && stored && social && social->isConnectedToGMS()) {
    social->addScoreGMSLeaderBoard(morvalen::settings::kLeaderboardId, stored->getKillRecord());
    leaderboardSubmitted = true;
  }
  return saved;
}

// The snapshot holds the gold and the item names in order, with empty slots left out.
// progressDiffers must skip them in the same way, or the two would never agree.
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

bool GameSceneContext::progressDiffers() const {
  if (!playerData) return false;
  if (!committed || playerData->gold != committed->gold) return true;
  const PlayerInventory* inventory = playerData->inventory.get();
  if (!inventory) return false;
  // Compared in place: this runs every frame.
  auto differs = [](const std::vector<std::unique_ptr<PlayerItem>>& items, const std::vector<std::string>& names) {
    std::size_t n = 0;
    for (const auto& item : items) {
      if (!item) continue;
      if (n >= names.size() || names[n] != item->name) return true;
      ++n;
    }
    // Catches items that were removed: if A is left of A and B, the loop ends with n at 1 against
    // a size of 2.
    return n != names.size();
  };
  return differs(inventory->bag, committed->bag) || differs(inventory->locker, committed->locker);
}

void GameSceneContext::commitChanges(float dt) {
  if (!level || !playerData) return;  // left already: leaving saved it all
  sinceCommit += dt;
  // The time keeps adding up while nothing changes, so the first change after a quiet spell is
  // stored at once. Changes that follow within kCommitSpacing are gathered into one later write.
  if (sinceCommit < kCommitSpacing || !progressDiffers()) return;
  commitProgress();
}

bool GameSceneContext::commitProgress() {
  PlayerPersistentData_Morvalen* stored = storedData();
  if (!stored || !playerData || !level) return false;
  // Time and snapshot are renewed before the write and whatever its outcome, so a failing store is
  // tried again with the next change and not on every frame.
  sinceCommit = 0;
  committed = currentProgress();
  stored->gold = playerData->gold;
  if (playerData->inventory) stored->savePlayerInventory(*playerData->inventory);
  const bool saved = stored->commitAllPersistentData();
  if (!saved) engine::logWarning("game", "the run's gold and items could not be saved");
  return saved;
}

// The answer is false both when the write failed and when the run had already been left.
bool GameSceneContext::saveOnQuit() {
  // Once the run was left, its results are saved already.
  if (!level) return false;
  const bool saved = saveRun();
  PlayerPersistentData_Morvalen* stored = storedData();
  engine::logInfo("game", "quitting mid-run: saved " + std::to_string(stored ? stored->gold : 0) + " gold, " +
                              std::to_string(level->killCount) + " kills");
  return saved;
}

void GameSceneContext::leave() {
  leaveRequested = false;
  closePauseWindow();
  GameEngine* game = GameEngine::instance();
  PlayerPersistentData_Morvalen* stored = storedData();
  // The kill count is read and the run saved while the level is still there; both depend on it.
  const int kills = level ? level->killCount : 0;
  saveRun();
  // With the exit flag set, the music that is playing goes on into the menu; otherwise it is faded
  // out.
  if (!(stored && stored->runExitFlag)) {
    if (vexlo::GameSoundManager* sound = game->getSoundManager())
      sound->fadeIn_BGM("", 0.0f, 0.5f, true, 1.0f);
  }
  engine::logInfo("game", "leaving the run: " + std::to_string(kills) + " kills, back to the main menu");

  std::shared_ptr<vexlo::GameScene> scene = getGameScene();
  camera.reset();
  if (level && scene) {
    // The scene holds the layers as children of its own, so they have to be taken out of it
    // separately from the level.
    for (const auto& layer :
         {level->floorLayer, level->floorOverlayLayer, level->objectsLayer, level->overlayLayer})
      if (layer) scene->removeChild(layer);
  }
  // Has to be asked of the level before the reset below destroys it.
  if (level) level->releaseBuildingLater();
  level.reset();
  // Set to null together with the level, because the accessors and the rest of this frame's update
  // test this pointer.
  player = nullptr;
  topHud.reset();
  bottomHud.reset();
  messageManager.reset();
  // This frame's state update still runs, in "messageState" or "pausedState":
  // it must find nothing to touch.
  messageUpdateToken.reset();
  gameUpdateToken.reset();
  if (gameOverSequence) {
    if (scene) scene->removeChild(gameOverSequence);
    playerFadedToken.reset();
    mainMenuToken.reset();
    gameOverSequence.reset();
  }

  std::shared_ptr<vexlo::GameScene> menu = vexlo::GameScene::create();
  menu->setGameContext(std::make_shared<MainMenuSceneContext>());
  // Comes last, once nothing of the run is left in the old scene for the change to disturb.
  game->changeScene(menu);
}

void GameSceneContext::makePauseButton() {
  std::shared_ptr<vexlo::GameScene> scene = getGameScene();
  if (!scene) return;
  const vexlo::Size stage = scene->getStageSize();
  pauseButtonHolder = vexlo::GameObject::create();
  pauseButtonHolder->setName("PauseButton");
  pauseButton = vexlo::ButtonVexlo::create("GUI/guiBox.png", "GUI/guiBoxHighlight.png", "II", 10, 2);
  pauseButton->setNineSliceEnabled(true);
  pauseButton->setAnchorPoint({0.5f, 0.5f});
  // The centre is 15 units in from the top and the right, so a square of 22 leaves 15 - 11 = 4
  // units free on both sides.
  pauseButton->setContentSize({22.0f, 22.0f});
  // The top-right corner, clear of the face, the bars and the floor's name.
  pauseButton->setPosition(stage.width - 15.0f, stage.height - 15.0f);
  pauseButton->setTouchEnabled(true);
  pauseButton->setClickCallback([this](engine::Widget&) {
    // The click after the hold, so that it is heard now.
    if (openPause()) vexlo::plugin_Morvalen::gui::playClick();
  });
  pauseButtonHolder->getNode()->addChild(pauseButton, 0);
  scene->addChild(pauseButtonHolder, kHudOrder);
}

// True only when this call opened the window. It refuses when already paused, during the results,
// when a departure is pending, or outside the game and message states. The state machine is left
// as it is, so a message that was open is still the current state afterwards.
bool GameSceneContext::openPause() {
  std::shared_ptr<vexlo::GameScene> scene = getGameScene();
  vexlo::GameState* state = stateMachine.getCurrentState();
  if (pauseWindow || !scene || !level || !player || gameOverSequence || leaveRequested ||
      (state != gameState && state != messageState))
    return false;
  engine::logInfo("game", "paused");
  GameEngine* game = GameEngine::instance();
  // Everything on screen now stands still, the pause window (added after) runs.
  scene->freeze();
  game->setWorldHeld(true);
  // Her touches come through the engine's events, not through a node.
  inputBeforePause = player->inputEnabled;
  // The old value is kept because it may be false already: under a message her input is off, and
  // resuming must not switch it on.
  player->inputEnabled = false;
  if (controls) {
    controls->release();
    controls->clearPending();
  }

  using vexlo::plugin_Morvalen::GamePauseWindow;
  pauseWindow = GamePauseWindow::create();
  scene->addChild(pauseWindow, kPauseOrder);
  pauseWindow->init();
  resumeToken = pauseWindow->onResume.registerObserver([this] { resume(); });
  leaveRunToken = pauseWindow->onLeave.registerObserver([this] {
    // The run's own question, as the back key asks it (once: it may be open already).
    resume();
    if (!messageManager) return;
    auto* open = dynamic_cast<vexlo::plugin_Morvalen::GameConfirmDialog*>(messageManager->front());
    if (!open || open->title != "Leave game?") messageManager->pushConfirmExitGui();
  });
  // The override holds a plain pointer to the window, so closePauseWindow clears it before it lets
  // the window go.
  GamePauseWindow* window = pauseWindow.get();
  game->backKeyOverride = [window] { window->backKey(); };
  return true;
}

// Shared by resume, leave and the destructor. It does not give her input back; resume does that,
// since in the other two cases the player is going away.
void GameSceneContext::closePauseWindow() {
  if (!pauseWindow) return;
  // Asks for an engine that already exists, because the destructor also comes this way and the
  // engine may be gone by then.
  if (GameEngine* game = GameEngine::existing()) {
    game->backKeyOverride = nullptr;
    game->setWorldHeld(false);
  }
  if (std::shared_ptr<vexlo::GameScene> scene = getGameScene()) {
    scene->removeChild(pauseWindow);
    scene->thaw();
  }
  resumeToken.reset();
  leaveRunToken.reset();
  pauseWindow.reset();
}

void GameSceneContext::resume() {
  if (!pauseWindow) return;
  engine::logInfo("game", "resumed");
  closePauseWindow();
  // Restores what openPause found, which is not necessarily true.
  if (player) player->inputEnabled = inputBeforePause;
  // What was pressed while paused is not done after it.
  if (controls) controls->clearPending();
}

bool GameSceneContext::pauseOnFocusLoss() {
  // Tells whether the game is paused now, by this call or before: a second loss of focus opens
  // nothing but still gives true. On the results screen it gives false.
  return openPause() || pauseWindow != nullptr;
}

Vec2f GameSceneContext::getPlayerPos() {
  // There is no player before init has made her or after the run was left; callers then get a
  // default position.
  return player ? player->getPosition() : Vec2f();
}

LevelMessages* GameSceneContext::levelMessages() { return messageManager.get(); }

// An architect of another kind passes through both casts without effect. Calling this again for
// the same room adds no observers, because both watch methods return early once they hold a token.
void GameSceneContext::watchForTheRun(Room& room) {
  Architect* architect = room.architect.get();
  if (auto* hazard = dynamic_cast<ArchitectHazardRoom*>(architect); hazard && level) hazard->watchLockdown(*level);
  if (auto* first = dynamic_cast<ArchitectFirstRoom*>(architect)) first->watchPlayer(*this);
}

void GameSceneContext::shakeCamera(float energy) {
  // A shake that comes before init has made the camera, or after the run was left, is dropped.
  if (camera) camera->pushShakeEnergy(energy);
}

Tile* GameSceneContext::getPlayerTile() {
  // Null without a player, and also when she has no current tile.
  return player ? player->currentTile : nullptr;
}
