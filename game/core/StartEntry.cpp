/*
 * Turns a scene name into a running application. A table pairs each name with a factory, so no
 * context is built until the launch callback asks for it. morvalenStart picks the entry, installs
 * the menu's run factory and the launch callback, and only then calls run. The application object
 * is taken from GameApp at the end.
 */
#include "game/core/StartEntry.h"

#include <chrono>
#include <functional>
#include <utility>

#include "engine/base/Log.h"
#include "game/actors/ActorsTestContext.h"
#include "game/actors/PlayerTestContext.h"
#include "game/core/GameApp.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/core/SpineTestContext.h"
#include "game/gui/MainMenuSceneContext.h"
#include "game/level/LevelTestContext.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"

namespace {

struct StartScene {
  const char* name;
  std::function<std::shared_ptr<vexlo::GameContext>()> makeContext;
};

// The game opens on the main menu; the test scenes stay reachable by name.
const std::vector<StartScene>& startScenes() {
  static const std::vector<StartScene> scenes = {
      {"menu", [] { return std::make_shared<MainMenuSceneContext>(); }},
      {"spine", [] { return std::make_shared<SpineTestContext>(); }},
      {"level", [] { return std::make_shared<LevelTestContext>(); }},
      {"actors", [] { return std::make_shared<ActorsTestContext>(); }},
      {"player", [] { return std::make_shared<PlayerTestContext>(); }},
  };
  return scenes;
}

// Matches the exact name. An unknown name logs a warning and an empty one does not, but both get
// the first entry, so the menu has to stay first in the table. The returned reference stays valid
// because the table is static.
const StartScene& findStartScene(const std::string& name) {
  for (const StartScene& scene : startScenes())
    if (name == scene.name) return scene;
  if (!name.empty()) engine::logWarning("main", "no scene '" + name + "'; starting the default one");
  return startScenes().front();
}

}  // namespace

std::vector<std::string> morvalenSceneNames() {
  std::vector<std::string> names;
  for (const StartScene& scene : startScenes()) names.emplace_back(scene.name);
  return names;
}

std::unique_ptr<engine::Application> morvalenStart(const std::string& sceneName) {
  engine::logDebug("main", "morvalenStart");
  vexlo::GameEngine* game = vexlo::GameEngine::instance();
  const StartScene& start = findStartScene(sceneName);
  // Until the game scene exists, "START" leads into the player's test scene,
  // on a building of the chosen height drawn from the clock.
  MainMenuSceneContext::setRunContextFactory([] {
    auto* stored = dynamic_cast<PlayerPersistentData_Morvalen*>(vexlo::GameEngine::instance()->getPlayerData());
    // Read when a run starts, so the height stored by then counts. Player data that is absent or
    // of another type, or a height of 0 or less, gives 6 floors; a stored 9 gives 9.
    const int floors = stored && stored->missionFloors > 0 ? stored->missionFloors : 6;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The remainder is taken before the cast, which keeps the seed in 0 .. 2147483646 and within
    // an int: 2147483650 ms gives 3.
    const int seed = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 2147483647);
    return std::make_shared<PlayerTestContext>(seed, floors);
  });
  // The callback holds its own copy of the factory. It sets the language before the context is
  // made, and attaches the context before the scene goes to the engine.
  game->launchCallback = [makeContext = start.makeContext] {
    vexlo::GameEngine* engine = vexlo::GameEngine::instance();
    engine->setLanguage("en-US");
    std::shared_ptr<vexlo::GameScene> scene = vexlo::GameScene::create();
    scene->setGameContext(makeContext());
    engine->changeScene(scene);
  };
  game->run();
  return GameApp::takeApplication();
}
