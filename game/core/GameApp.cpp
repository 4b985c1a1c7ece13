#include "game/core/GameApp.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "game/core/GameContext.h"
#include "game/core/GameEngine.h"
#include "game/core/GameEngineData.h"
#include "game/core/GameScene.h"

namespace {
std::unique_ptr<GameApp> gCreated;  // made by run(), not yet taken by the platform
}

GameApp::GameApp() {
  setTitle("Morvalen");
}

GameApp::~GameApp() {
  firstScene.reset();
  // A replacement application may already be current (the platform retries
  // with another back end); the engine singleton then stays for it.
  if (engine::Application::current() == this) vexlo::GameEngine::destroyInstance();
}

void GameApp::createApplication() {
  gCreated = std::make_unique<GameApp>();
}

std::unique_ptr<GameApp> GameApp::takeApplication() {
  return std::move(gCreated);
}

GameApp* GameApp::current() {
  return dynamic_cast<GameApp*>(engine::Application::current());
}

bool GameApp::onLaunch() {
  engine::Director& director = engine::Director::instance();
  // The back end made the window (or the headless surface) already. The
  // design view is shown whole at its aspect ratio, letterboxed.
  director.setDesignSize({240, 350});
  director.setAnimationInterval(1.0 / 60.0);

  vexlo::GameEngine* game = vexlo::GameEngine::instance();
  if (game->launchCallback) game->launchCallback();
  game->initLate();
  if (!game->getStartError().empty()) {
    setLaunchError("cannot start: " + game->getStartError());
    return false;
  }
  if (firstScene) {
    director.runScene(firstScene);
    game->data->firstSceneStarted = true;
  } else {
    engine::logWarning("GameApp", "no scene to run");
  }
  if (std::shared_ptr<vexlo::GameScene> scene = game->getCurrentScene())
    if (std::shared_ptr<vexlo::GameContext> context = scene->getGameContext()) context->init();
  return true;
}

void GameApp::onQuit() {
  if (vexlo::GameEngine* game = vexlo::GameEngine::instance()) game->saveOnQuit();
}

// The frames go on unfocused, so the window keeps being painted (uncovered,
// moved, resized); the game holds its world itself.
void GameApp::onEnterBackground() {
  vexlo::GameEngine::instance()->setFocused(false);
}

void GameApp::onEnterForeground() {
  vexlo::GameEngine::instance()->setFocused(true);
}

engine::SurfaceAttributes GameApp::surfaceAttributes() const {
  engine::SurfaceAttributes attributes;
  attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
  attributes.depth = 24;
  attributes.stencil = 8;
  return attributes;
}
