/*
 * Keeps replacing itself with a new scene of the same kind, to exercise drawing, touches and scene
 * changes. init builds the objects and observers; update turns them by elapsed and calls nextScene
 * when the time is up, as the back key does at once. Each successor gets generation + 1, whose
 * parity picks the sky.
 */
#include "app/scenes/SpineTestContext.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"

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
  // Centred on the object's origin, so the square turns about its middle.
  spinner->drawDebugRect(vexlo::Rect(-30, -30, 60, 60));
  scene->addChild(spinner, 1);

  orbiter = GameObject::create();
  orbiter->setName("orbiter");
  orbiter->drawDebugPointer({0, 0});
  // As a child of spinner, the orbiter is turned along with it on top of its own circling.
  spinner->addChild(orbiter, 0);

  // The girl runs on the spot in the middle; a zombie shuffles towards her.
  auto girl = vexlo::GameSprite::create();
  girl->setAnimation("Player/Girl_Run_Side/Girl_Run_Side_", true, 0.08f, {0, 0});
  girl->setSpriteOffset(vexlo::GameSprite::BOTTOM_CENTER);
  girl->setPosition(stage.width * 0.5f, stage.height * 0.25f);
  scene->addChild(girl, 3);
  auto zombie = vexlo::GameSprite::create();
  zombie->setAnimation("ZombieA/Walk_Front/Walk_Front_", true, 0.12f, {0, 0});
  zombie->setSpriteOffset(vexlo::GameSprite::BOTTOM_CENTER);
  zombie->setPosition(stage.width * 0.5f, stage.height * 0.7f);
  scene->addChild(zombie, 3);

  GameEngine* game = GameEngine::instance();
  tokens.push_back(game->onTouchBegan.registerObserver([this](GameTouch touch) {
    // Looked up at each touch rather than captured, so the observer doesn't hold on to the scene.
    std::shared_ptr<vexlo::GameScene> s = getGameScene();
    if (!s) return;
    // A splash where the finger lands, which removes itself when played.
    auto splash = vexlo::GameSprite::create();
    splash->setAnimation("Blood/splatter1_", false, 0.06f, {0, 0});
    splash->setSpriteOffset(vexlo::GameSprite::CENTER);
    splash->setPosition(touch.location);
    splash->setAutoRemove();
    s->getRoot()->addChild(splash, 2);
  }));
  tokens.push_back(game->onBackKey.registerObserver([this] { nextScene(); }));
}

void SpineTestContext::update(float dt) {
  elapsed += dt;
  // 90 degrees a second: 135 degrees by the time the scene is due to change.
  if (spinner) spinner->setRotation(elapsed * 90.0f);
  // The angle is in radians, 3 a second. The radius of 45 keeps the pointer just outside the
  // square, whose corners are about 42.4 from the middle.
  if (orbiter) orbiter->setPosition(45.0f * std::cos(elapsed * 3.0f), 45.0f * std::sin(elapsed * 3.0f));
  if (elapsed >= kSecondsPerScene) nextScene();
}

void SpineTestContext::nextScene() {
  // elapsed stays past the limit once reached, so further updates call this again, and the back
  // key may too; the flag lets one successor through.
  if (leaving) return;
  leaving = true;
  std::shared_ptr<vexlo::GameScene> scene = vexlo::GameScene::create();
  scene->setGameContext(std::make_shared<SpineTestContext>(generation + 1));
  GameEngine::instance()->changeScene(scene);
}
