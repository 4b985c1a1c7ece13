/*
 * Runs a small moving scene that keeps replacing itself. init sets the sky, the spinner with its
 * orbiter, and the touch and back key observers; update moves the two objects and counts the time.
 * Both the timer and the back key end in nextScene, which hands a fresh scene with the next
 * generation number to the engine.
 */
#include "game/core/SpineTestContext.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/objects/GameObject.h"

using vexlo::GameEngine;
using vexlo::GameObject;
using vexlo::GameTouch;

void SpineTestContext::init() {
  std::shared_ptr<vexlo::GameScene> scene = getGameScene();
  if (!scene) return;
  engine::logInfo("spine", "test scene " + std::to_string(generation));
  // Alternate between a dusk and a night sky so each change shows.
  if (generation % 2 == 0)
    scene->setBackgroundGradient(40, 60, 120, 200, 120, 80);
  else
    scene->setBackgroundGradient(10, 10, 30, 60, 30, 90);

  const vexlo::Size stage = scene->getStageSize();
  spinner = GameObject::create();
  spinner->setName("spinner");
  spinner->setPosition(stage.width * 0.5f, stage.height * 0.5f);
  spinner->drawDebugRect(vexlo::Rect(-30, -30, 60, 60));
  scene->addChild(spinner, 1);

  orbiter = GameObject::create();
  orbiter->setName("orbiter");
  orbiter->drawDebugPointer({0, 0});
  spinner->addChild(orbiter, 0);

  GameEngine* game = GameEngine::instance();
  tokens.push_back(game->onTouchBegan.registerObserver([this](GameTouch touch) {
    std::shared_ptr<vexlo::GameScene> s = getGameScene();
    if (!s) return;
    auto mark = GameObject::create();
    mark->setName("touch");
    mark->setPosition(touch.location);
    mark->drawDebugPointer({0, 0});
    // The mark fades out of the tree on its own after half a second.
    auto left = std::make_shared<float>(0.5f);
    // The observer belongs to the mark's own event, so a strong reference here could keep the mark
    // alive through itself.
    std::weak_ptr<GameObject> weakMark = mark;
    std::weak_ptr<vexlo::GameScene> weakScene = s;
    tokens.push_back(mark->onUpdate.registerObserver([left, weakMark, weakScene](float dt) {
      *left -= dt;
      if (*left > 0) return;
      if (auto sceneNow = weakScene.lock())
        if (auto m = weakMark.lock()) sceneNow->removeChild(m);  // removes itself mid-update
    }));
    s->addChild(mark, 2);
  }));
  tokens.push_back(game->onBackKey.registerObserver([this] { nextScene(); }));
}

void SpineTestContext::update(float dt) {
  elapsed += dt;
  // Both positions come from the total time, not from small steps, so no error builds up. The
  // orbiter goes round once in 2π / 3, about 2.1 seconds.
  if (spinner) spinner->setRotation(elapsed * 90.0f);
  if (orbiter) orbiter->setPosition(45.0f * std::cos(elapsed * 3.0f), 45.0f * std::sin(elapsed * 3.0f));
  if (elapsed >= kSecondsPerScene) nextScene();
}

void SpineTestContext::nextScene() {
  // update can get here again before the engine switches scenes, and the back key can come on top
  // of the timer. The flag lets one new scene through per context.
  if (leaving) return;
  leaving = true;
  std::shared_ptr<vexlo::GameScene> scene = vexlo::GameScene::create();
  scene->setGameContext(std::make_shared<SpineTestContext>(generation + 1));
  GameEngine::instance()->changeScene(scene);
}
