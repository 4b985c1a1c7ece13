/*
 * Swaps the face picture on request, fills a ring over it from a percentage and jolts the whole
 * object after a hit. The cooldown is meant to be reported repeatedly: recharging remembers that a
 * partial value was seen, so reaching 100 ends the recharge just once. setHit() starts a timer
 * that update() runs down, moving the object around shakeHome and then back to it.
 */
#include "game/gui/hud/GameTopHudFace.h"

#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "game/objects/GameObjectData.h"

namespace vexlo::plugin_Morvalen {

namespace {
constexpr float kShakeTime = 0.1f;
constexpr float kShakeStrength = 2.0f;
// A fixed walk of offsets in -1..1: the shake looks the same every time and
// tests see where the face stands.
constexpr float kShakeWalk[][2] = {{1, -1}, {-1, 1}, {0.5f, 1}, {-1, -0.5f}, {1, 0.5f}, {-0.5f, -1}};
}  // namespace

std::shared_ptr<GameTopHudFace> GameTopHudFace::create() {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName("GameTopHudFace");
  std::shared_ptr<GameTopHudFace> object(new GameTopHudFace(new GameObjectData(node)));
  adopt(object);
  return object;
}

GameTopHudFace::~GameTopHudFace() = default;

void GameTopHudFace::init() {
  if (face) face->removeFromParent();
  if (progress) progress->removeFromParent();
  face = engine::Sprite::createWithFrameName("GUI/HUD/face_idle.png");
  // A missing picture is replaced by an empty sprite, so the calls below have an object to work
  // on.
  if (!face) face = engine::Sprite::create();
  face->setAnchorPoint({0.0f, 1.0f});
  getNode()->addChild(face, 0);
  std::shared_ptr<engine::Sprite> ring =
      engine::Sprite::createWithFrameName("GUI/HUD/face_recharge_progress.png");
  progress = engine::ProgressTimer::create(ring ? ring : engine::Sprite::create());
  progress->setAnchorPoint({0.0f, 1.0f});
  progress->setColor({113, 200, 255});
  progress->setVisible(false);
  getNode()->addChild(progress, 1);
  recharging = false;
}

void GameTopHudFace::update(float dt) {
  if (shakeLeft > 0.0f) {
    shakeLeft -= dt;
    if (shakeLeft <= 0.0f) {
      shakeLeft = 0.0f;
      // The face ends exactly at home; a leftover offset would become the resting place of the
      // next hit and the face would drift.
      GameObject::setPosition(shakeHome);
    } else {
      // The index wraps after the six offsets. With home at (15, -20), the first one, {1, -1},
      // times strength 2 puts the face at (17, -22).
      const auto& step = kShakeWalk[shakeStep++ % (sizeof(kShakeWalk) / sizeof(kShakeWalk[0]))];
      GameObject::setPosition(shakeHome.x + step[0] * kShakeStrength, shakeHome.y + step[1] * kShakeStrength);
    }
  }
  GameObject::update(dt);
}

void GameTopHudFace::showFace(const char* name) {
  if (face) face->setFrameByName(name);
}

void GameTopHudFace::setIdle() {
  showFace("GUI/HUD/face_idle.png");
}
void GameTopHudFace::setAlert() {
  showFace("GUI/HUD/face_alert.png");
}
void GameTopHudFace::setAttack() {
  showFace("GUI/HUD/face_white.png");
}
void GameTopHudFace::setDeath() {
  showFace("GUI/HUD/face_hit.png");
}

void GameTopHudFace::setCooldown() {
  showFace("GUI/HUD/face_recharge.png");
  if (progress) progress->setVisible(true);
}

void GameTopHudFace::setHit() {
  // A hit during a running shake restarts it from the same resting place.
  if (shakeLeft <= 0.0f) shakeHome = getPosition();
  shakeLeft = kShakeTime;
  // While the sword recharges a hit only shakes, so the recharge face stays under the ring.
  if (!recharging) showFace("GUI/HUD/face_hit.png");
}

void GameTopHudFace::setCooldownAmmount(float percent) {
  if (!progress) return;
  // As an example, 40 sets the ring and marks the recharge, then 100 hides it and returns to idle,
  // and a further 100 matches no branch, leaving later faces alone. The ring is made visible by
  // setCooldown(), not here.
  if (percent == 0.0f) {
    progress->setVisible(false);
  } else if (recharging && percent >= 100.0f) {
    progress->setVisible(false);
    recharging = false;
    setIdle();
  } else if (percent < 100.0f) {
    progress->setPercentage(percent);
    recharging = true;
  }
}

}  // namespace vexlo::plugin_Morvalen
