/*
 * Runs the main menu as a state machine with two states. init readies the player's data and wires
 * the states; stateLoading hands the presets to the colour manager and polls it on each update,
 * and entering stateMenu builds the menu. The menu's startEvent leads to startRun, which writes
 * the chosen floors into the player's data and changes to a scene made by the installed factory.
 * The engine's player data is what carries values between the menu and a run.
 */
#include "game/gui/menu/MainMenuSceneContext.h"

#include <utility>

#include "engine/base/Log.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/grading/GameColorManager.h"
#include "game/core/services/GameSettings.h"
#include "game/core/services/GameSoundManager.h"
#include "game/gui/menu/GameMainMenu.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

using vexlo::GameEngine;
using vexlo::plugin_Morvalen::GameMainMenu;

namespace {

// A static inside a function is built on first use, so the factory can be installed at any point
// of program start. It is shared by all menu contexts and stays empty until setRunContextFactory
// is called.
MainMenuSceneContext::RunContextFactory& runContextFactory() {
  static MainMenuSceneContext::RunContextFactory factory;
  return factory;
}

// Null if the engine holds no data or data of another type; the callers then go on without it.
PlayerPersistentData_Morvalen* storedData() {
  return dynamic_cast<PlayerPersistentData_Morvalen*>(GameEngine::instance()->getPlayerData());
}

// Name and lookup picture of every colour preset, in registration order.
constexpr const char* kColorPresets[][2] = {
    {"default", "cc/0.png"},
    {"invert", "cc/i.png"},
    {"white", "cc/w.png"},
    {"black", "cc/b.png"},
    {"r_hazard_active", "cc/r_ha.png"},
    {"hit", "cc/hh.png"},
    {"f1_0", "cc/f1z.png"},
    {"f1_a", "cc/f1a.png"},
    {"f1_b", "cc/f1b.png"},
    {"f1_c", "cc/f1c.png"},
    {"f2_a", "cc/f2a.png"},
    {"f2_b", "cc/f2b.png"},
    {"f2_c", "cc/f2c.png"},
};

}  // namespace

MainMenuSceneContext::MainMenuSceneContext() = default;
MainMenuSceneContext::~MainMenuSceneContext() = default;

void MainMenuSceneContext::setRunContextFactory(RunContextFactory factory) {
  runContextFactory() = std::move(factory);
}

const MainMenuSceneContext::RunContextFactory& MainMenuSceneContext::getRunContextFactory() {
  return runContextFactory();
}

void MainMenuSceneContext::init() {
  GameEngine* game = GameEngine::instance();
  // Created only if the engine has none yet, so a menu opened after a run keeps the data object
  // that run used.
  if (!game->getPlayerData()) {
    auto* data = new PlayerPersistentData_Morvalen();
    data->deathDisks = 0;
    data->runExitFlag = false;
    game->setPlayerData(data);
  }
  if (PlayerPersistentData_Morvalen* data = storedData()) {
    data->setupIndexes();
    data->putData("version", "version1");
    data->flush();
    data->loadPersistentData();
    // The player's settings, applied from the first start on.
    if (vexlo::GameSettings* settings = game->getSettings()) settings->load(data);
  }

  // The observers are registered before the changeState at the end, so that entering stateLoading
  // already finds the one that adds the presets. The registrations are kept in tokens.
  stateLoading = new vexlo::GameState("stateLoading");
  stateMenu = new vexlo::GameState("stateMenu");
  tokens.push_back(stateLoading->onEnter.registerObserver([] {
    vexlo::GameColorManager* colors = GameEngine::instance()->getColorManager();
    if (!colors) return;
    for (const auto& preset : kColorPresets) colors->addColorPreset(preset[0], preset[1]);
  }));
  tokens.push_back(stateLoading->onUpdate.registerObserver([this](float) {
    vexlo::GameColorManager* colors = GameEngine::instance()->getColorManager();
    // With no colour manager there is nothing to wait for, and the menu comes at the first update.
    if (!colors || colors->isLoadReady()) stateMachine.changeState(stateMenu);
  }));
  tokens.push_back(stateMenu->onEnter.registerObserver([this] { buildMenu(); }));
  stateMachine.addState(stateLoading);
  stateMachine.addState(stateMenu);
  stateMachine.changeState(stateLoading);
}

void MainMenuSceneContext::update(float dt) {
  stateMachine.update(dt);
}

void MainMenuSceneContext::buildMenu() {
  GameEngine* game = GameEngine::instance();
  if (vexlo::GameColorManager* colors = game->getColorManager()) {
    // Starts from black and blends to the normal colours in 0.1 s, the counterpart of the fade to
    // black in startRun.
    colors->setColorPreset("black");
    colors->setTransitionPreset("default");
    colors->setTransitionAmmount(0.0f);
    colors->enqueueTransition("default", 0.1f);
  }
  std::shared_ptr<vexlo::GameScene> scene = getGameScene();
  if (!scene) return;
  scene->setBackgroundGradient(0, 0, 0, 108, 235, 179);

  menu = GameMainMenu::create();
  menu->highlightPicture = "GUI/guiBoxHighlight.png";
  menu->boxPicture = "GUI/guiBox.png";
  menu->deathDiskIcon = "GUI/deathDisk.png";
  menu->coinIcon = "GUI/Symbol/coin.png";
  // Has to be done before init, which builds the widgets from these members. Without stored data
  // the counters keep their defaults of 0.
  if (PlayerPersistentData_Morvalen* data = storedData()) {
    menu->deathDisks = data->deathDisks;
    menu->gold = data->gold;
    menu->runExitFlag = data->runExitFlag;
    menu->killRecord = data->getKillRecord();
  }
  menu->init();
  tokens.push_back(menu->startEvent.registerObserver([this](int floors) { startRun(floors); }));
  scene->addChild(menu, 10);
}

void MainMenuSceneContext::startRun(int floors) {
  if (runRequested) return;  // a second tap while the scene changes
  const RunContextFactory& factory = runContextFactory();
  // runRequested is still false here, so START can be pressed again and works once a factory is
  // installed.
  if (!factory) {
    engine::logWarning("menu", "START: no game scene is built into this program; staying on the main menu (" +
                                   std::to_string(floors) + " floors chosen)");
    return;
  }
  runRequested = true;
  GameEngine* game = GameEngine::instance();
  // Written before factory() is called below, so the new context can already read the floors.
  // runExitFlag is cleared because buildMenu passes it on to the next menu.
  if (PlayerPersistentData_Morvalen* data = storedData()) {
    data->missionFloors = floors;
    data->runExitFlag = false;
  }
  if (vexlo::GameSoundManager* sound = game->getSoundManager()) sound->fadeIn_BGM("", 1.0f, 0.0f, true, 0.0f);
  if (vexlo::GameColorManager* colors = game->getColorManager()) colors->enqueueTransition("black", 0.5f);
  engine::logInfo("menu", "START: a run of " + std::to_string(floors) + " floors");
  std::shared_ptr<vexlo::GameScene> next = vexlo::GameScene::create();
  next->setGameContext(factory());
  game->changeScene(next);
}
