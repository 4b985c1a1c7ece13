#include "game/level/effects/ObjectCut.h"

#include <algorithm>

#include "game/level/effects/CutSplitter.h"
#include "game/level/effects/ObjectCutData.h"
#include "game/core/GameState.h"
#include "game/objects/GameSprite.h"

namespace vexlo::plugin_Morvalen {

ObjectCut::ObjectCut(ObjectCutData* privateData) : GameObject(privateData) {}

ObjectCutData* ObjectCut::cutData() const {
  return static_cast<ObjectCutData*>(getData());
}

std::shared_ptr<ObjectCut> ObjectCut::create(GameSprite* sprite, Vec2f cutOrigin, Vec2f slash) {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName("ObjectCut");
  auto* data = new ObjectCutData(node);
  std::shared_ptr<ObjectCut> cut(new ObjectCut(data));
  adopt(cut);
  CutSplitter::cutInto(*data, sprite, cutOrigin, slash, *node);

  data->finished = &cut->onFinished;
  data->init();
  data->updateToken = cut->onUpdate.registerObserver([data](float dt) { data->update(dt); });
  return cut;
}

void ObjectCutData::init() {
  slideDownState = new GameState("slideDown");
  flashState = new GameState("flash");
  stateTokens.push_back(slideDownState->onEnter.registerObserver([this] { slideDownEnter(); }));
  stateTokens.push_back(slideDownState->onUpdate.registerObserver([this](float dt) { slideDownUpdate(dt); }));
  stateTokens.push_back(flashState->onEnter.registerObserver([this] { flashEnter(); }));
  stateTokens.push_back(flashState->onUpdate.registerObserver([this](float dt) { flashUpdate(dt); }));
  machine.addState(slideDownState);
  machine.addState(flashState);
  machine.changeState(slideDownState);
}

void ObjectCutData::update(float dt) {
  machine.update(dt);
}

void ObjectCutData::slideDownEnter() {
  // The upper piece slides; on a tie piece B does.
  slidingPiece = centreA.y > centreB.y ? clipA.get() : clipB.get();
  const engine::Vec2 start = slidingPiece->position();
  slideTarget = Vec2f(start.x, start.y) + slash.getNormalized() * kSlideLength + Vec2f(2.0f, 2.0f);
}

void ObjectCutData::slideDownUpdate(float dt) {
  const engine::Vec2 at = slidingPiece->position();
  const Vec2f position(at.x, at.y);
  const Vec2f delta = slideTarget - position;
  if (delta.lengthSquared() > 1.0f) {
    slidingPiece->setPosition(vv(position + delta * (dt * kSlideRate)));
  } else {
    machine.changeState(flashState);
  }
}

void ObjectCutData::flashEnter() {
  flashInterval = kFirstFlashInterval;
  flashElapsed = 0.0f;
  flashTimer = kFlashTime;
}

void ObjectCutData::setPiecesVisible(bool visible) {
  clipA->setVisible(visible);
  clipB->setVisible(visible);
}

void ObjectCutData::flashUpdate(float dt) {
  flashTimer -= dt;
  if (flashTimer <= 0.0f) {
    setPiecesVisible(false);
    // Park the machine, so an owner that removes the object only at the end
    // of the frame does not hear the end twice.
    machine.changeState(nullptr);
    if (finished) (*finished)();
    return;
  }
  flashElapsed += dt;
  if (clipA->isVisible() && flashElapsed >= flashInterval) {
    setPiecesVisible(false);
    flashElapsed = 0.0f;
    flashInterval = std::max(flashInterval * 0.8f, kShortestFlash);
  } else if (!clipA->isVisible() && flashElapsed >= kShortestFlash) {
    setPiecesVisible(true);
    flashElapsed = 0.0f;
  }
}

}  // namespace vexlo::plugin_Morvalen
