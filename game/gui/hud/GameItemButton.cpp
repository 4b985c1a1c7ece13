/*
 * Builds a tappable box that pops in by growing and fading, and lays an item's icon over it. The
 * widget's click is passed on as onPressed for the owner to observe. Picture names must be set
 * before init(), which reads them.
 */
#include "game/gui/hud/GameItemButton.h"

#include "engine/render/Sprite.h"
#include "engine/scene/actions/Actions.h"
#include "engine/ui/Button.h"
#include "game/objects/GameObjectData.h"

namespace vexlo::plugin_Morvalen {

namespace act = engine::actions;

std::shared_ptr<GameItemButton> GameItemButton::create() {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName("GameItemButton");
  std::shared_ptr<GameItemButton> object(new GameItemButton(new GameObjectData(node)));
  adopt(object);
  return object;
}

GameItemButton::~GameItemButton() = default;

void GameItemButton::init() {
  if (button) button->removeFromParent();
  button = engine::Button::create(boxPicture, highlightPicture);
  button->setNineSliceEnabled(true);
  button->setAnchorPoint({0.5f, 0.5f});
  button->setPosition(0.0f, 0.0f);
  button->setOpacity(0);
  button->setScale(0.8f);
  button->startAction(act::easeOut(4.0f, act::scaleTo(0.3f, 1.0f)));
  button->startAction(act::fadeTo(0.2f, 255));
  button->setContentSize({40.0f, 40.0f});
  button->setTouchEnabled(true);
  // The object owns the button and the button owns this callback, so a shared pointer here would
  // keep both alive for good. The locked pointer holds the object until the observers of onPressed
  // have returned.
  std::weak_ptr<GameObject> weak = self;
  button->setClickCallback([weak](engine::Widget&) {
    if (auto item = std::static_pointer_cast<GameItemButton>(weak.lock())) item->onPressed();
  });
  getNode()->addChild(button, 0);
}

void GameItemButton::setIcon(std::string name) {
  if (icon) {
    icon->removeFromParent();
    icon.reset();
  }
  if (name.empty()) return;
  icon = engine::Sprite::createWithFrameName(name);
  // With an empty name or no sprite for it, the box stays without an icon.
  if (!icon) return;
  icon->setAnchorPoint({0.5f, 0.5f});
  icon->setPosition(0.0f, 0.0f);
  icon->setOpacity(0);
  icon->startAction(act::fadeTo(0.2f, 255));
  getNode()->addChild(icon, 1);
}

}  // namespace vexlo::plugin_Morvalen
