#include "game/objects/drawing/InteractionBalloon.h"

#include "engine/base/Log.h"
#include "engine/scene/actions/Actions.h"
#include "game/objects/drawing/InteractionBalloonData.h"

namespace vexlo::plugin_Morvalen {

namespace act = engine::actions;

namespace {
// The bob runs forever beside the appearance; only it is tagged, so show()
// can restart it without stacking a second one.
constexpr int kBobTag = 0xB0B;
}  // namespace

InteractionBalloon::InteractionBalloon(InteractionBalloonData* data) : GameObject(data) {}

std::shared_ptr<InteractionBalloon> InteractionBalloon::create() {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName("InteractionBalloon");
  std::shared_ptr<InteractionBalloon> object(new InteractionBalloon(new InteractionBalloonData(node)));
  adopt(object);
  return object;
}

InteractionBalloonData* InteractionBalloon::balloonData() {
  return static_cast<InteractionBalloonData*>(getData());
}

engine::Button* InteractionBalloon::getButton() {
  return balloonData()->button.get();
}

engine::Sprite* InteractionBalloon::getIcon() {
  return balloonData()->icon.get();
}

void InteractionBalloon::init() {
  InteractionBalloonData* data = balloonData();
  if (data->button) data->button->removeFromParent();
  if (data->icon) data->icon->removeFromParent();

  data->button = engine::Button::create(boxPicture, highlightPicture);
  data->button->setNineSliceEnabled(false);
  data->button->setAnchorPoint({0.5f, 0.0f});
  data->button->setPosition(0.0f, 0.0f);
  data->button->setOpacity(0);
  data->button->setScale(0.8f);
  data->button->setTouchEnabled(false);
  std::weak_ptr<GameObject> weak = self;
  data->button->setClickCallback([weak](engine::Widget&) {
    auto balloon = std::static_pointer_cast<InteractionBalloon>(weak.lock());
    if (balloon) balloon->onClicked();
  });
  data->node->addChild(data->button, 0);

  data->icon = engine::Sprite::createWithFrameName(iconName);
  if (!data->icon) data->icon = engine::Sprite::create();
  data->icon->setAnchorPoint({0.5f, 0.0f});
  data->icon->setPosition(0.0f, 0.0f);
  data->icon->setOpacity(0);
  data->node->addChild(data->icon, 1);
}

void InteractionBalloon::appear(bool blocked) {
  InteractionBalloonData* data = balloonData();
  if (!data->button) return;
  const std::uint8_t opacity = blocked ? 150 : 255;
  data->button->setTouchEnabled(!blocked);
  const std::string& picture = blocked ? blockedIconName : iconName;
  if (!data->icon->setFrameByName(picture)) engine::logWarning("gui", "balloon icon missing: " + picture);
  data->button->stopActions();
  data->button->startAction(act::easeOut(4.0f, act::scaleTo(0.3f, 1.0f)));
  data->button->startAction(act::fadeTo(0.2f, opacity));
  auto bob = act::forever(act::sequence(act::easeOut(4.0f, act::moveTo(0.4f, {0.0f, 2.0f})),
                                        act::easeIn(4.0f, act::moveTo(0.4f, {0.0f, 0.0f}))));
  bob->setTag(kBobTag);
  data->button->startAction(bob);
  data->icon->stopActions();
  data->icon->startAction(act::fadeTo(0.2f, opacity));
}

void InteractionBalloon::show() {
  appear(false);
}

void InteractionBalloon::showBlocked() {
  appear(true);
}

void InteractionBalloon::hide() {
  InteractionBalloonData* data = balloonData();
  if (!data->button) return;
  data->button->setTouchEnabled(false);
  data->button->stopActions();
  data->button->startAction(act::easeIn(4.0f, act::scaleTo(0.3f, 0.8f)));
  data->button->startAction(act::fadeTo(0.2f, 0));
  data->icon->stopActions();
  data->icon->startAction(act::fadeTo(0.2f, 0));
}

}  // namespace vexlo::plugin_Morvalen
