/*
 * Runs a button and an icon that appear, bob and fade through engine actions. init() must come
 * first: until it has built the button, show(), showBlocked() and hide() do nothing. The two
 * showing calls share appear(), which differs only in opacity, touch and icon picture, and a click
 * on the button is passed on as onClicked.
 */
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

InteractionBalloon::InteractionBalloon(InteractionBalloonData* privateData) : GameObject(privateData) {}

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

// Can be called again: the old button and icon are taken out first. A change to boxPicture or
// highlightPicture needs a new call, while the icon names are read again at each showing.
void InteractionBalloon::init() {
  InteractionBalloonData* d = balloonData();
  if (d->button) d->button->removeFromParent();
  if (d->icon) d->icon->removeFromParent();

  d->button = engine::Button::create(boxPicture, highlightPicture);
  d->button->setNineSliceEnabled(false);
  d->button->setAnchorPoint({0.5f, 0.0f});
  d->button->setPosition(0.0f, 0.0f);
  // Transparent, at scale 0.8 and untouchable is also the state hide() ends in, so the first
  // showing plays like later ones.
  d->button->setOpacity(0);
  d->button->setScale(0.8f);
  d->button->setTouchEnabled(false);
  // The data owns the button and the button owns this callback, so a strong pointer would keep the
  // balloon alive for good.
  std::weak_ptr<GameObject> weak = self;
  d->button->setClickCallback([weak](engine::Widget&) {
    auto balloon = std::static_pointer_cast<InteractionBalloon>(weak.lock());
    if (balloon) balloon->onClicked();
  });
  d->node->addChild(d->button, 0);

  d->icon = engine::Sprite::createWithFrameName(iconName);
  // The empty sprite keeps the icon non-null, which appear() and hide() rely on, as they test only
  // the button.
  if (!d->icon) d->icon = engine::Sprite::create();
  d->icon->setAnchorPoint({0.5f, 0.0f});
  d->icon->setPosition(0.0f, 0.0f);
  d->icon->setOpacity(0);
  d->node->addChild(d->icon, 1);
}

void InteractionBalloon::appear(bool blocked) {
  InteractionBalloonData* d = balloonData();
  if (!d->button) return;
  const std::uint8_t opacity = blocked ? 150 : 255;
  d->button->setTouchEnabled(!blocked);
  const std::string& picture = blocked ? blockedIconName : iconName;
  if (!d->icon->setFrameByName(picture)) engine::logWarning("gui", "balloon icon missing: " + picture);
  // Stops everything still running, an earlier bob or a hide() in progress included, so old
  // actions do not compete with the new ones.
  d->button->stopActions();
  d->button->startAction(act::easeOut(4.0f, act::scaleTo(0.3f, 1.0f)));
  d->button->startAction(act::fadeTo(0.2f, opacity));
  // One bob takes 0.8 seconds, up 2 units and back. Both moves have fixed targets, so a restart
  // from mid-bob does not drift.
  auto bob = act::forever(act::sequence(act::easeOut(4.0f, act::moveTo(0.4f, {0.0f, 2.0f})),
                                        act::easeIn(4.0f, act::moveTo(0.4f, {0.0f, 0.0f}))));
  bob->setTag(kBobTag);
  d->button->startAction(bob);
  d->icon->stopActions();
  // The icon is a sibling of the button, not its child, so it needs its own fade and neither
  // scales nor bobs.
  d->icon->startAction(act::fadeTo(0.2f, opacity));
}

void InteractionBalloon::show() {
  appear(false);
}

void InteractionBalloon::showBlocked() {
  appear(true);
}

void InteractionBalloon::hide() {
  InteractionBalloonData* d = balloonData();
  if (!d->button) return;
  // Touch goes off at once, so a balloon that is still fading cannot be clicked.
  d->button->setTouchEnabled(false);
  d->button->stopActions();
  d->button->startAction(act::easeIn(4.0f, act::scaleTo(0.3f, 0.8f)));
  d->button->startAction(act::fadeTo(0.2f, 0));
  d->icon->stopActions();
  d->icon->startAction(act::fadeTo(0.2f, 0));
}

}  // namespace vexlo::plugin_Morvalen
