/*
 * Plays a zombie's death in two states on the rig inherited from CutRig. slideDown starts two
 * opposite sprays at the cut and moves one piece while tinting both by the way that remains. Once
 * slideStep returns false, explode starts a particle burst near each piece's centre and its first
 * update takes the pieces out of the scene. The end of burstA, not of the state machine, fires the
 * owner's onFinished. Sprays and bursts are children of the zombie's sprite, not of the effect's
 * node.
 */
#include "game/level/effects/ZombieDeath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/level/effects/CutSplitter.h"
#include "game/level/effects/ZombieDeathData.h"
#include "game/objects/GameParticleSystem.h"
#include "game/objects/GameSprite.h"
#include "game/objects/geometry/Color4f.h"
#include "engine/base/PortableMath.h"

namespace vexlo::plugin_Morvalen {

ZombieDeath::ZombieDeath(ZombieDeathData* privateData) : GameObject(privateData) {}

ZombieDeathData* ZombieDeath::deathData() const {
  return static_cast<ZombieDeathData*>(getData());
}

std::shared_ptr<ZombieDeath> ZombieDeath::create(GameSprite* sprite, Vec2f cutOrigin, Vec2f slash) {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName("ZombieDeath");
  auto* data = new ZombieDeathData(node);
  std::shared_ptr<ZombieDeath> death(new ZombieDeath(data));
  adopt(death);
  data->cutPicture(sprite, cutOrigin, slash, *node);

  data->finished = &death->onFinished;
  // The pieces must exist by now: entering slideDown picks the one to slide.
  data->init();
  data->updateToken = death->onUpdate.registerObserver([data](float dt) { data->update(dt); });
  return death;
}

// With 7 pixels to go, 255 × 49 / 25 = 499.8 gives 499, whose low 8 bits are 243; 5 pixels give
// 255 and 1 pixel gives 10.
std::uint8_t ZombieDeathData::slideGrey(float deltaLengthSquared) {
  const double grey = 255.0 * static_cast<double>(deltaLengthSquared) / 25.0;
  // Written as a negated test so that NaN also ends up as 0.
  if (!(grey > 0.0)) return 0;
  // The cap keeps even an infinite value within the range of int64_t, where the conversion is
  // defined.
  const auto whole = static_cast<std::int64_t>(std::min(grey, 9.0e15));
  return static_cast<std::uint8_t>(whole & 0xFF);
}

void ZombieDeathData::init() {
  slideDownState = addState("slideDown", [this] { slideDownEnter(); }, [this](float dt) { slideDownUpdate(dt); });
  explodeState = addState("explode", [this] { explodeEnter(); }, [this](float dt) { explodeUpdate(dt); });
  machine.changeState(slideDownState);
}

void ZombieDeathData::update(float dt) {
  machine.update(dt);
}

std::shared_ptr<GameParticleSystem> ZombieDeathData::makeSpray(float angle) {
  auto spray = GameParticleSystem::create(20);
  spray->setPosition(cutOrigin);
  spray->setTexture("square.png");
  spray->setDuration(0.15f);
  spray->setEmissionRate(200.0f);
  spray->setLife(0.3f);
  spray->setLifeVar(0.05f);
  spray->setSpeed(150.0f);
  spray->setSpeedVar(100.0f);
  spray->setStartSize(5.0f);
  spray->setStartSizeVar(2.5f);
  spray->setEndSize(0.0f);
  spray->setStartColor(Color4f(0.0f, 0.0f, 0.0f, 1.0f));
  spray->setEndColor(Color4f(0.0f, 0.0f, 0.0f, 1.0f));
  spray->setAutoRemoveOnFinish(true);
  spray->setAngle(angle);
  spray->setAngleVar(10.0f);
  return spray;
}

std::shared_ptr<GameParticleSystem> ZombieDeathData::makeBurst(Vec2f source) {
  auto burst = GameParticleSystem::create(15);
  burst->setSourcePosition(source);
  burst->setSourcePositionVar(Vec2f(5.0f, 5.0f));
  burst->setGravity(Vec2f(0.0f, -200.0f));
  burst->setAngle(90.0f);
  burst->setAngleVar(15.0f);
  burst->setTexture("square.png");
  burst->setDuration(0.05f);
  burst->setEmissionRate(300.0f);
  burst->setLife(1.25f);
  burst->setLifeVar(0.25f);
  burst->setSpeed(50.0f);
  burst->setSpeedVar(25.0f);
  burst->setStartSize(10.0f);
  burst->setStartSizeVar(2.5f);
  burst->setEndSize(0.0f);
  burst->setStartColor(Color4f(0.0f, 0.0f, 0.0f, 1.0f));
  burst->setEndColor(Color4f(0.0f, 0.0f, 0.0f, 1.0f));
  burst->setAutoRemoveOnFinish(true);
  // The drops land on a floor line just below the zombie's feet.
  burst->setBarrier(Vec2f(0.0f, -3.0f), Vec2f(0.0f, 1.0f), 0.5f);
  return burst;
}

void ZombieDeathData::setPiecesColour(std::uint8_t grey) {
  pieceA->setColor(engine::Color3B{grey, grey, grey});
  pieceB->setColor(engine::Color3B{grey, grey, grey});
}

void ZombieDeathData::slideDownEnter() {
  startSlide(kSlideLength, Vec2f());

  // Converted from radians to degrees: a slash of (1, 1) gives 45, and the second spray goes out
  // at 225.
  const float angle = engine::pmath::atan2(slash.y, slash.x) * 180.0f / std::numbers::pi_v<float>;
  sprayA = makeSpray(angle);
  sprayB = makeSpray(angle + 180.0f);
  sprite->addChild(sprayA, 1);
  sprite->addChild(sprayB, 1);
}

void ZombieDeathData::slideDownUpdate(float dt) {
  Vec2f delta;
  if (slideStep(dt, kSlideRate, delta)) {
    setPiecesColour(slideGrey(delta.lengthSquared()));
  } else {
    machine.changeState(explodeState);
    // Sets full black explicitly, because the last tint of the slide was computed with more than a
    // pixel left and so need not be 0.
    setPiecesColour(0);
  }
}

void ZombieDeathData::explodeEnter() {
  const Vec2f drop(0.0f, -5.0f);
  // Each burst starts a quarter of the way towards the other centre and 5 lower. With centres at
  // (0, 40) and (0, 20), burstA starts at (0, 30) and burstB at (0, 20).
  burstA = makeBurst(centreA + (centreB - centreA) * 0.25f + drop);
  sprite->addChild(burstA, 1);
  burstA->burstParticles(15);
  burstB = makeBurst(centreB + (centreA - centreB) * 0.25f + drop);
  sprite->addChild(burstB, 1);
  burstB->burstParticles(15);
  // One burst is enough to signal the end; observing both would call the owner twice.
  stateTokens.push_back(burstA->onFinished.registerObserver([this] {
    if (finished) (*finished)();
  }));
}

// Does its work on the first update after the change of state; later calls find both pointers
// null.
void ZombieDeathData::explodeUpdate(float) {
  if (clipA) {
    clipA->removeFromParent(true);
    clipA.reset();
  }
  if (clipB) {
    clipB->removeFromParent(true);
    clipB.reset();
  }
  // A raw pointer to one of the two nodes just released, so it must not outlive them.
  slidingPiece = nullptr;
}

}  // namespace vexlo::plugin_Morvalen
