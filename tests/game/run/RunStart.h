#pragma once
// Starting a run in tests as the menu's "START" does: a fresh game scene
// with its context, then the run played past its opening messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/run/GameSceneContext.h"
#include "game/gui/GuiMessageManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/level/Level.h"
#include "game/persistence/PlayerPersistentData_Morvalen.h"
#include "tests/game/persistence/ScratchStore.h"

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

// A run of a generated building on stored data of its own in a scratch
// folder, played past its opening messages; torn down with the folder.
class ScratchRun : public ::testing::Test, protected ScratchStore {
 protected:
  explicit ScratchRun(int seed = 7, int floors = 6, unsigned engineSeed = 2)
      : seed_(seed), floors_(floors), engineSeed_(engineSeed) {}
  void SetUp() override {
    openStore("morvalen-run-test");
    context = startTestRun(scene, seed_, floors_, engineSeed_);
    level = context->getLevel();
    player = context->getPlayer();
    closeOpeningMessages(*context, [this](int n) { frames(n); });
  }
  void TearDown() override {
    context.reset();
    scene.reset();
    closeStore();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      vexlo::GameEngine::instance()->update(1.0f / 60);
      level->flushRecycleBin();
    }
  }

  std::shared_ptr<vexlo::GameScene> scene;
  std::shared_ptr<GameSceneContext> context;
  Level* level = nullptr;
  Player* player = nullptr;

 private:
  int seed_, floors_;
  unsigned engineSeed_;
};
