#pragma once
// Starting a run in tests as the menu's "START" does: a fresh game scene
// with its context, then the run played past its opening messages.
#include <functional>
#include <memory>

#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/gui/GameSceneContext.h"
#include "game/gui/GuiMessageManager.h"

// A new scene running a run of `floors` floors on `seed`, the engine's
// random numbers seeded with `engineSeed`; nothing stepped yet.
inline std::shared_ptr<GameSceneContext> startTestRun(std::shared_ptr<vexlo::GameScene>& scene, int seed,
                                                      int floors, unsigned engineSeed) {
  vexlo::GameEngine::instance()->getRndEng().seed(engineSeed);
  scene = vexlo::GameScene::create();
  auto context = std::make_shared<GameSceneContext>(seed, floors);
  scene->setGameContext(context);
  vexlo::GameEngine::instance()->changeScene(scene);
  context->init();
  return context;
}

// Steps the run with the test's own `frames` and closes the messages it opens with.
inline void closeOpeningMessages(GameSceneContext& context, const std::function<void(int)>& frames) {
  frames(10);
  while (!context.getMessageManager()->isEmpty()) {
    context.getMessageManager()->popMessage();
    frames(2);
  }
}
