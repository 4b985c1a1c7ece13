/*
 * Runs the furniture cut as a two-state sequence on the rig inherited from CutRig. create splits
 * the picture, connects the finish event and drives the state machine from onUpdate. slideDown
 * moves one piece until slideStep reports that no way is left, then flash toggles both clipping
 * nodes. When the flash time runs out, the pieces are hidden and the owner is told through the
 * finished pointer.
 */
#include "game/level/effects/ObjectCut.h"

#include <algorithm>

#include "game/level/effects/CutSplitter.h"
#include "game/level/effects/ObjectCutData.h"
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
  data->cutPicture(sprite, cutOrigin, slash, *node);

  data->finished = &cut->onFinished;
  // Comes after cutPicture because entering slideDown chooses one of the pieces to move.
  data->init();
  data->updateToken = cut->onUpdate.registerObserver([data](float dt) { data->update(dt); });
  return cut;
}

void ObjectCutData::init() {
  slideDownState = addState("slideDown", [this] { slideDownEnter(); }, [this](float dt) { slideDownUpdate(dt); });
  flashState = addState("flash", [this] { flashEnter(); }, [this](float dt) { flashUpdate(dt); });
  machine.changeState(slideDownState);
}

void ObjectCutData::update(float dt) {
  machine.update(dt);
}

void ObjectCutData::slideDownEnter() {
  startSlide(kSlideLength, Vec2f(2.0f, 2.0f));
}

void ObjectCutData::slideDownUpdate(float dt) {
  Vec2f delta;
  if (!slideStep(dt, kSlideRate, delta)) machine.changeState(flashState);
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
    // Last step on purpose: the handler may let go of this effect, so no member is touched after
    // it.
    if (finished) (*finished)();
    return;
  }
  flashElapsed += dt;
  if (clipA->isVisible() && flashElapsed >= flashInterval) {
    setPiecesVisible(false);
    flashElapsed = 0.0f;
    // The visible interval shrinks from 0.1 to 0.08, 0.064, 0.0512 and 0.04096 s, then stays at
    // 0.033 s, the length of the hidden one.
    flashInterval = std::max(flashInterval * 0.8f, kShortestFlash);
  } else if (!clipA->isVisible() && flashElapsed >= kShortestFlash) {
    setPiecesVisible(true);
    flashElapsed = 0.0f;
  }
}

}  // namespace vexlo::plugin_Morvalen
