/*
 * Builds a one-panel message window whose title, text and icon are created by the first call of
 * their setter and only updated by later calls. init must run first, since the setters do nothing
 * while there is no panel. A touch on the panel fires onClose directly, while the back key only
 * sets a flag that update turns into onClose.
 */
#include "game/gui/windows/GameGuiMessage.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/core/GameEngine.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"

namespace vexlo::plugin_Morvalen {

std::shared_ptr<GameGuiMessage> GameGuiMessage::create() {
  std::shared_ptr<GameGuiMessage> object(new GameGuiMessage(makeWindowData("GameGuiMessage")));
  adopt(object);
  return object;
}

GameGuiMessage::~GameGuiMessage() = default;

void GameGuiMessage::init() {
  const engine::Size stage = gui::stageSize();
  if (panel) panel->removeFromParent();
  panel = engine::Layout::create(engine::Layout::Type::Vertical);
  panel->setBackgroundImage(boxPicture, true);
  panel->setContentSize({stage.width * 0.8f, stage.height * 0.85f});
  gui::openPanel(*panel);
  panel->setTouchEnabled(true);
  // The window owns the panel and the panel keeps this callback, so a shared pointer here would
  // form a cycle and neither would be freed.
  std::weak_ptr<GameObject> weak = self;
  panel->setClickCallback([weak](engine::Widget&) {
    if (auto window = std::static_pointer_cast<GameGuiMessage>(weak.lock())) window->onClose();
  });
  getNode()->addChild(panel, 0);

  backKeyPressed = false;
  backKeyToken = GameEngine::instance()->onBackKey.registerObserver([this] { backKeyPressed = true; });

  // These belonged to the previous panel. Once they are cleared, the next setter calls build new
  // ones and add them to the new panel.
  title.reset();
  text.reset();
  icon.reset();
}

void GameGuiMessage::update(float dt) {
  GameGuiInterface::update(dt);
  if (backKeyPressed) onClose();
}

void GameGuiMessage::setMessageTitle(std::string value) {
  if (!panel) return;
  if (!title) {
    title = gui::centredText("", 16);
    gui::placeInColumn(*title, 25, 10);
    panel->addChild(title);
  }
  title->setText(value);
  panel->doLayout();
}

void GameGuiMessage::setMessageText(std::string value) {
  if (!panel) return;
  if (!text) {
    const engine::Size stage = gui::stageSize();
    text = gui::centredText("", 12, 2, {stage.width * 0.7f, 150.0f});
    gui::placeInColumn(*text, 10, 10);
    panel->addChild(text);
  }
  text->setText(value);
  panel->doLayout();
}

void GameGuiMessage::setMessageIcon(std::string name, float scale) {
  if (!panel) return;
  if (!icon) {
    icon = engine::ImageView::create();
    icon->setAnchorPoint({0.5f, 0.5f});
    gui::placeInColumn(*icon, 10, 10);
    panel->addChild(icon);
  }
  icon->loadFrame(name);
  icon->setScale(scale);
  panel->doLayout();
}

}  // namespace vexlo::plugin_Morvalen
