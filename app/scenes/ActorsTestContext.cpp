/*
 * Plays an endless series of rounds in which one stroke cuts a table and a zombie. init builds the
 * scaled stage and the slash line once, while newRound swaps in fresh sprites and resets the
 * clock. update advances that clock, shows the line and calls cutBoth when the cut is due. Both
 * effects report to one counter, and a short pause after the second report leads to the next
 * newRound.
 */
#include "app/scenes/ActorsTestContext.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/DrawNode.h"
#include "game/level/effects/ObjectCut.h"
#include "game/level/effects/ZombieDeath.h"
#include "game/core/GameEngine.h"
#include "game/core/GameScene.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"

using vexlo::GameObject;
using vexlo::GameSprite;
using vexlo::Vec2f;

namespace {

// Shown twice the size, so the pieces are easy to follow. In the stage's
// coordinates: one stroke for both, a dash from the left slightly downhill.
constexpr float kStageScale = 2.0f;
const Vec2f kStageAt(0.0f, 20.0f);
const Vec2f kSlashFrom(8.0f, 89.0f);
const Vec2f kSlashTo(114.0f, 84.0f);
const Vec2f kFurnitureAt(38.0f, 75.0f);
const Vec2f kZombieAt(85.0f, 75.0f);

// Where the stroke passes above the foot point, in the object's own
// coordinates, so each cut follows the one stroke.
Vec2f cutOriginFor(Vec2f foot, float defaultHeight) {
  const Vec2f along = kSlashTo - kSlashFrom;
  // A vertical stroke has no single height at a given x, and the division below would be by zero.
  if (along.x == 0.0f) return {0.0f, defaultHeight};
  // t is how far along the stroke the foot's x lies. For the table at (38, 75) it is 30 / 106 =
  // 0.283, so the height is 89 - 5 * 0.283 - 75, about 12.6; for the zombie it is about 10.4.
  const float t = (foot.x - kSlashFrom.x) / along.x;
  return Vec2f(0.0f, kSlashFrom.y + along.y * t - foot.y);
}

}  // namespace

void ActorsTestContext::init() {
  std::shared_ptr<vexlo::GameScene> scene = getGameScene();
  if (!scene) return;
  scene->setBackgroundGradient(70, 64, 58, 120, 110, 96);
  stage = GameObject::create();
  stage->setName("actorsStage");
  stage->setScale(kStageScale);
  stage->setPosition(kStageAt);
  scene->addChild(stage, 1);

  auto slash = GameObject::create();
  auto line = engine::DrawNode::create();
  line->drawSegment(vexlo::vv(kSlashFrom), vexlo::vv(kSlashTo), 0.75f,
                    engine::Color4F{1.0f, 1.0f, 1.0f, 0.9f});
  slash->getNode()->addChild(line);
  slash->setVisible(false);
  slashLine = slash;
  stage->addChild(slashLine, 5);

  tokens.push_back(vexlo::GameEngine::instance()->onTouchBegan.registerObserver([this](vexlo::GameTouch) {
    // Only the clock moves, so the cut still comes from update, 0.2 s later. Once the cut is made,
    // a tap changes nothing.
    if (!cut) elapsed = kSlashShownAt;
  }));
  newRound();
}

void ActorsTestContext::newRound() {
  ++round;
  engine::logInfo("actors", "round " + std::to_string(round));
  elapsed = 0.0f;
  sinceEnded = -1.0f;
  finished = 0;
  cut = false;
  effects.clear();
  // Both are null in the first round. Later they carry the old effects as children, which leave
  // the stage with them.
  if (furniture) stage->removeChild(furniture);
  if (zombie) stage->removeChild(zombie);

  furniture = GameSprite::create();
  furniture->setSprite("Object/ClassRoomTable.png");
  furniture->setSpriteOffset(GameSprite::BOTTOM_CENTER);
  furniture->setPosition(kFurnitureAt);
  stage->addChild(furniture, 2);

  zombie = GameSprite::create();
  zombie->setAnimation(round % 2 ? "ZombieA/Idle_Side/Idle_Side_" : "ZombieB/Idle_Front/Idle_Front_", true,
                       0.15f);
  zombie->setSpriteOffset(GameSprite::BOTTOM_CENTER);
  // Facing the girl who comes from the left: the mirrored side picture, which
  // the cut shows unmirrored.
  zombie->setFlipX(round % 2 == 1);
  zombie->setPosition(kZombieAt);
  stage->addChild(zombie, 3);
}

void ActorsTestContext::cutBoth() {
  // Set first: it keeps update from cutting twice in a round.
  cut = true;
  const Vec2f slash = kSlashTo - kSlashFrom;
  auto onEnd = [this] {
    // The effects may end in either order; the second report lifts sinceEnded from -1 to 0, which
    // starts the pause in update.
    if (++finished == 2) sinceEnded = 0.0f;
  };

  auto pieces =
      vexlo::plugin_Morvalen::ObjectCut::create(furniture.get(), cutOriginFor(kFurnitureAt, 12.0f), slash);
  furniture->addChild(pieces, 0);
  tokens.push_back(pieces->onFinished.registerObserver(onEnd));
  effects.push_back(pieces);

  zombie->setAnimationSpeed(0.0f);
  auto death =
      vexlo::plugin_Morvalen::ZombieDeath::create(zombie.get(), cutOriginFor(kZombieAt, 13.0f), slash);
  zombie->addChild(death, 0);
  tokens.push_back(death->onFinished.registerObserver(onEnd));
  effects.push_back(death);
}

void ActorsTestContext::update(float dt) {
  elapsed += dt;
  // Visible from 0.5 s until just before 0.8 s, so the line outlasts the cut by a moment.
  if (slashLine) slashLine->setVisible(elapsed >= kSlashShownAt && elapsed < kCutAt + 0.1f);
  if (!cut && elapsed >= kCutAt) cutBoth();
  if (sinceEnded >= 0.0f) {
    sinceEnded += dt;
    if (sinceEnded >= kPauseAfter) newRound();
  }
}
