// The run-time half of ArchitectFirstRoom (declared in
// game/building/architects/ArchitectFirstRoom.h): the tutorial box while she is in the
// start room, the item buttons hidden meanwhile, and on her first step out
// the floor's music and the word about the computer on the top floor.
#include <memory>

#include "game/actors/player/Player.h"
#include "game/actors/player/PlayerData.h"
#include "game/building/BuildingFloor.h"
#include "game/building/architects/ArchitectFirstRoom.h"
#include "game/building/rooms/Room.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/GameState.h"
#include "game/core/services/GameSoundManager.h"
#include "game/run/GameSceneContext.h"
#include "game/gui/GameTutorial.h"
#include "game/gui/GuiMessageManager.h"
#include "game/gui/hud/BottomHud.h"
#include "game/persistence/PlayerPersistentData.h"
#include "game/persistence/PlayerSettings.h"

namespace {

constexpr int kTutorialOrder = 10;

// The tutorial is taught until she has once walked out of the start room
// (the settings' "Show the tutorial again" teaches it again).
bool tutorialSeen() {
  vexlo::PlayerPersistentData* data = vexlo::GameEngine::instance()->getPlayerData();
  return data && PlayerSettingsStore(*data).isSeen(PlayerSettingsStore::kTutorial);
}

void markTutorialSeen() {
  if (vexlo::PlayerPersistentData* data = vexlo::GameEngine::instance()->getPlayerData())
    PlayerSettingsStore(*data).markSeen(PlayerSettingsStore::kTutorial);
}

void setItemButtonsHidden(GameSceneContext* context, bool hidden) {
  vexlo::plugin_Morvalen::BottomHud* hud = context ? context->getBottomHud() : nullptr;
  if (!hud) return;
  hud->hideLevel = hidden ? 1 : 0;
  hud->updateButtons();
}

}  // namespace

void ArchitectFirstRoom::watchPlayer(GameSceneContext& watched) {
  if (enteredToken) return;
  run = &watched;
  enteredToken = room->onPlayerEnterRoom.registerObserver([this] { onEntered(); });
  leftToken = room->onPlayerLeaveRoom.registerObserver([this] { onLeft(); });
  // Dropped first when the architect goes: no tutorial outlives its room.
  teardownToken = std::shared_ptr<void>(nullptr, [this](void*) {
    messageEnterToken.reset();
    messageExitToken.reset();
    deathToken.reset();
    runOverToken.reset();
    hideTutorial();
  });
}

void ArchitectFirstRoom::showTutorial() {
  using vexlo::plugin_Morvalen::GameTutorial;
  hideTutorial();
  GameSceneContext* context = run;
  std::shared_ptr<vexlo::GameScene> scene = context ? context->getGameScene() : nullptr;
  if (!scene || tutorialShownBefore) return;
  tutorial = GameTutorial::create();
  tutorial->boxPicture = "GUI/guiBox.png";
  tutorial->highlightPicture = "GUI/guiBoxHighlight.png";
  scene->addChild(tutorial, kTutorialOrder);
  tutorial->init();
  // After a walk she is shown the slash, after a slash the walk.
  GameTutorial* box = tutorial.get();
  if (Player* player = context->getPlayer()) {
    if (player->runningState)
      runLessonToken = player->runningState->onExit.registerObserver([box] { box->setAttackTutorial(); });
    if (player->attackState)
      attackLessonToken = player->attackState->onExit.registerObserver([box] { box->setMoveTutorial(); });
  }
}

void ArchitectFirstRoom::hideTutorial() {
  runLessonToken.reset();
  attackLessonToken.reset();
  if (!tutorial) return;
  tutorial->finish();
  if (auto parent = tutorial->getParent()) parent->removeChild(tutorial);
  tutorial.reset();
}

void ArchitectFirstRoom::onEntered() {
  // Read once per run: leaving the room marks it seen for the next run.
  if (!tutorialChecked) {
    tutorialChecked = true;
    tutorialShownBefore = tutorialSeen();
  }
  showTutorial();
  GameSceneContext* context = run;
  setItemButtonsHidden(context, true);
  if (context && context->getMessageState()) {
    messageEnterToken = context->getMessageState()->onEnter.registerObserver([this] { hideTutorial(); });
    messageExitToken = context->getMessageState()->onExit.registerObserver([this] { showTutorial(); });
  }
  if (PlayerData* data = context ? context->getPlayerData() : nullptr) {
    deathToken = data->onDeath.registerObserver([this] {
      messageEnterToken.reset();
      messageExitToken.reset();
      hideTutorial();
    });
  }
  if (context) {
    runOverToken = context->onRunOver.registerObserver([this] {
      messageEnterToken.reset();
      messageExitToken.reset();
      hideTutorial();
    });
  }
}

void ArchitectFirstRoom::onLeft() {
  messageEnterToken.reset();
  messageExitToken.reset();
  deathToken.reset();
  runOverToken.reset();
  hideTutorial();
  GameSceneContext* context = run;
  setItemButtonsHidden(context, false);
  markTutorialSeen();
  if (tutorialMusicStarted) return;
  if (vexlo::GameSoundManager* sound = vexlo::GameEngine::instance()->getSoundManager()) {
    sound->fadeIn_BGM(room->floor->bgm, 0.0f, 0.5f, true, room->floor->bgmVolume);
  }
  tutorialMusicStarted = true;
  if (vexlo::plugin_Morvalen::GuiMessageManager* messages = context ? context->getMessageManager() : nullptr)
    messages->pushMessageWithIcon(" ", "That computer...\n\nIt should be on the top floor of this building",
                                  "Object/DesktopSpecial.png", 1.5f, nullptr);
}
