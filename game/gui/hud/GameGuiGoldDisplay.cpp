/*
 * Shows an amount of gold on a plate that slides between a place beyond the left edge and one at
 * it. setVal() only stores the target; the onUpdate observer registered in init() runs
 * countStep(), which moves shown towards it and rewrites the text when there is a change to show.
 * show() and hide() move the plate without touching the count, and do nothing until init() has
 * made it.
 */
#include "game/gui/hud/GameGuiGoldDisplay.h"

#include <cstdio>

#include "engine/scene/actions/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"
#include "game/objects/GameObjectData.h"

namespace vexlo::plugin_Morvalen {

namespace act = engine::actions;

namespace {
// The plate is 75 wide and anchored at its left side, so at -75 its right edge is at 0, and at -4
// it reaches to 71 with its left border still outside.
constexpr float kHiddenX = -75.0f;
constexpr float kShownX = -4.0f;
}  // namespace

std::shared_ptr<GameGuiGoldDisplay> GameGuiGoldDisplay::create() {
  auto node = std::make_shared<engine::Node>();
  node->setAnchorPoint({0.0f, 0.0f});
  node->setName("GameGuiGoldDisplay");
  std::shared_ptr<GameGuiGoldDisplay> object(new GameGuiGoldDisplay(new GameObjectData(node)));
  adopt(object);
  return object;
}

GameGuiGoldDisplay::~GameGuiGoldDisplay() = default;

void GameGuiGoldDisplay::init() {
  if (panel) panel->removeFromParent();
  // The button is only a nine-slice plate here.
  panel = engine::Button::create(boxPicture, highlightPicture);
  panel->setNineSliceEnabled(true);
  panel->setAnchorPoint({0.0f, 0.5f});
  panel->setPosition(kHiddenX, restingHeight);
  panel->setContentSize({75.0f, 20.0f});
  panel->setTouchEnabled(false);
  getNode()->addChild(panel, 0);

  const float half = panel->contentSize().height * 0.5f;
  auto coin = engine::ImageView::create(coinIcon);
  coin->setAnchorPoint({0.0f, 0.5f});
  coin->setPosition(10.0f, half);
  panel->addChild(coin, 1);

  valueText =
      TextVexlo::create("$0", "Arial Black", 10, 2, {}, engine::TextHAlign::Left, engine::TextVAlign::Center);
  valueText->setAnchorPoint({0.0f, 0.5f});
  valueText->setPosition(37.0f, half);
  panel->addChild(valueText, 2);

  shown = 0;
  target = 0;
  accumulator = 0.0f;
  // A second init() replaces the token, so the old observer does not count alongside the new one.
  updateToken = onUpdate.registerObserver([this](float) { countStep(); });
}

void GameGuiGoldDisplay::countStep() {
  if (!gui::countTowards(shown, target, accumulator)) return;
  char buffer[24];
  // The longest text, "$-2147483648", takes 13 bytes with its terminator.
  std::snprintf(buffer, sizeof buffer, "$%d", shown);
  if (valueText) valueText->setText(buffer);
}

void GameGuiGoldDisplay::setVal(int v) {
  target = v;
}

void GameGuiGoldDisplay::show(int seconds) {
  if (!panel) return;
  // An earlier show() may still be waiting in its delay; left running, its slide back would pull
  // the plate away during the new one.
  panel->stopActions();
  const engine::Vec2 out{kShownX, restingHeight};
  if (seconds == -1) {
    panel->startAction(act::easeOut(4.0f, act::moveTo(0.3f, out)));
    return;
  }
  panel->startAction(act::sequence(act::easeOut(4.0f, act::moveTo(0.5f, out)),
                                   act::delay(static_cast<float>(seconds)),
                                   act::easeIn(4.0f, act::moveTo(0.5f, {kHiddenX, restingHeight}))));
}

void GameGuiGoldDisplay::hide() {
  if (!panel) return;
  panel->stopActions();
  panel->startAction(act::easeIn(4.0f, act::moveTo(0.5f, {kHiddenX, restingHeight})));
}

}  // namespace vexlo::plugin_Morvalen
