/*
 * Maps scene names to contexts and starts the game on the chosen one. One table serves the list of
 * names, the lookup at start and the question of which scene is running. morvalenStart picks an
 * entry, installs the hooks the menu and leaderboard need, stores a launch callback that builds
 * the scene, then runs the engine and hands over the application.
 */
#include "app/scenes/StartEntry.h"

#include <functional>
#include <utility>

#include "app/scenes/ActorsTestContext.h"
#include "app/scenes/GuiTestContext.h"
#include "app/scenes/LevelTestContext.h"
#include "app/scenes/PlayerTestContext.h"
#include "app/scenes/SpineTestContext.h"
#include "engine/base/Log.h"
#include "game/core/GameApp.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/services/AppActivity.h"
#include "game/run/GameSceneContext.h"
#include "game/gui/menu/MainMenuSceneContext.h"
#include "game/gui/windows/GameLeaderboardWindow.h"

namespace {

// One row of the table: makeContext builds a new context at each call, and isRunning tells by
// dynamic type whether a given context belongs to the row.
struct StartScene {
  const char* name;
  std::function<std::shared_ptr<vexlo::GameContext>()> makeContext;
  std::function<bool(vexlo::GameContext*)> isRunning;
};

template <typename Context>
bool isA(vexlo::GameContext* context) {
  // Also true for classes derived from Context, and false for null.
  return dynamic_cast<Context*>(context) != nullptr;
}

// The game opens on the main menu; the test scenes stay reachable by name.
const std::vector<StartScene>& startScenes() {
  // Built at the first call and kept for the rest of the program, so references to its rows stay
  // valid. The first row is the default scene, so new ones belong after it.
  static const std::vector<StartScene> scenes = {
      {"menu", [] { return std::make_shared<MainMenuSceneContext>(); }, isA<MainMenuSceneContext>},
      {"spine", [] { return std::make_shared<SpineTestContext>(); }, isA<SpineTestContext>},
      {"level", [] { return std::make_shared<LevelTestContext>(); }, isA<LevelTestContext>},
      {"actors", [] { return std::make_shared<ActorsTestContext>(); }, isA<ActorsTestContext>},
      {"player", [] { return std::make_shared<PlayerTestContext>(); }, isA<PlayerTestContext>},
      {"soda", [] { return std::make_shared<GuiTestContext>(GuiTestContext::Screen::Soda); },
       isA<GuiTestContext>},
      {"locker", [] { return std::make_shared<GuiTestContext>(GuiTestContext::Screen::Locker); },
       isA<GuiTestContext>},
      {"gameover", [] { return std::make_shared<GuiTestContext>(GuiTestContext::Screen::GameOver); },
       isA<GuiTestContext>},
      {"win", [] { return std::make_shared<GuiTestContext>(GuiTestContext::Screen::Win); },
       isA<GuiTestContext>},
  };
  return scenes;
}

const StartScene& findStartScene(const std::string& name) {
  for (const StartScene& scene : startScenes())
    if (name == scene.name) return scene;
  // An empty name means no choice was made and takes the default silently; only an unknown name is
  // logged.
  if (!name.empty()) engine::logWarning("main", "no scene '" + name + "'; starting the default one");
  return startScenes().front();
}

}  // namespace

std::vector<std::string> morvalenSceneNames() {
  std::vector<std::string> names;
  for (const StartScene& scene : startScenes()) names.emplace_back(scene.name);
  return names;
}

std::string morvalenRunningSceneName() {
  // Holding the scene here keeps it alive while its context is examined through a raw pointer.
  std::shared_ptr<vexlo::GameScene> scene = vexlo::GameEngine::instance()->getCurrentScene();
  vexlo::GameContext* context = scene ? scene->getGameContext().get() : nullptr;
  // An empty name means that no scene or context exists yet, unlike "unknown", which means a
  // context that matches no row.
  if (!context) return {};
  // The run's scene is reached from the menu, not started by name.
  if (isA<GameSceneContext>(context)) return "game";
  for (const StartScene& start : startScenes())
    if (start.isRunning(context)) return start.name;
  return "unknown";
}

std::unique_ptr<engine::Application> morvalenStart(const std::string& sceneName) {
  engine::logDebug("main", "morvalenStart");
  vexlo::GameEngine* game = vexlo::GameEngine::instance();
  const StartScene& start = findStartScene(sceneName);
  // A run's building: a clock seed and the stored mission's floors.
  MainMenuSceneContext::setRunContextFactory([] { return std::make_shared<GameSceneContext>(); });
  // The desktop's leaderboard opens as a window of the game, not a message box.
  vexlo::setLeaderboardPresenter(&vexlo::plugin_Morvalen::GameLeaderboardWindow::presentDesktopBoard);
  // The callback outlives this function, so it holds its own copy of the factory. The context
  // itself is made only when the callback runs.
  game->launchCallback = [makeContext = start.makeContext] {
    vexlo::GameEngine* engine = vexlo::GameEngine::instance();
    engine->setLanguage("en-US");
    std::shared_ptr<vexlo::GameScene> scene = vexlo::GameScene::create();
    // The scene gets its context before it becomes the current one, so changeScene receives it
    // complete.
    scene->setGameContext(makeContext());
    engine->changeScene(scene);
  };
  // The hooks and the callback above have to be in place before this call.
  game->run();
  return GameApp::takeApplication();
}
