/*
 * Builds a modal panel from texts the caller has set and reports the answer through two events.
 * init() lays out title, icon, text and buttons in a column, and a click fires onConfirm or
 * onCancel directly. The back key takes a longer way: its observer, added on the first update(),
 * only sets a flag, and update() turns that into onCancel. The dialog does not close itself here;
 * that is left to whoever listens.
 */
#include "game/gui/windows/GameConfirmDialog.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/core/GameEngine.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"

namespace vexlo::plugin_Morvalen {

std::shared_ptr<GameConfirmDialog> GameConfirmDialog::create() {
  std::shared_ptr<GameConfirmDialog> object(new GameConfirmDialog(makeWindowData("GameConfirmDialog")));
  adopt(object);
  return object;
}

GameConfirmDialog::~GameConfirmDialog() = default;

void GameConfirmDialog::init() {
  const engine::Size stage = gui::stageSize();
  // init() may run again: the old panel is taken off first, so two panels never lie over each
  // other.
  if (panel) panel->removeFromParent();
  panel = engine::Layout::create(engine::Layout::Type::Vertical);
  panel->setBackgroundImage(boxPicture, true);
  panel->setContentSize({stage.width * 0.8f, stage.height * 0.5f});
  gui::openPanel(*panel);
  panel->setTouchEnabled(true);

  titleText = gui::centredText(title, 16);
  gui::placeInColumn(*titleText, 10);
  panel->addChild(titleText);

  iconImage = engine::ImageView::create(icon);
  iconImage->setAnchorPoint({0.5f, 0.5f});
  iconImage->setScale(iconScale);
  gui::placeInColumn(*iconImage, 10);
  panel->addChild(iconImage);

  textText = gui::centredText(text, 10, 2, {stage.width * 0.7f, 40.0f});
  gui::placeInColumn(*textText, 10);
  panel->addChild(textText);

  buttonRow = engine::Layout::create(engine::Layout::Type::Horizontal);
  // Exactly two buttons of 0.3 stage widths fit: on a 400 wide stage the row is 240 and each
  // button 120. A change to one width needs the other changed too.
  buttonRow->setContentSize({stage.width * 0.6f, 30.0f});
  gui::placeInColumn(*buttonRow, 10);
  panel->addChild(buttonRow);

  // The dialog owns the buttons and the buttons own their callbacks, so a strong pointer in a
  // callback would keep the dialog alive for ever.
  std::weak_ptr<GameObject> weak = self;
  auto makeButton = [&](const std::string& label, bool confirm) {
    auto button = ButtonVexlo::create(boxPicture, highlightPicture, label, 12, 2);
    button->setNineSliceEnabled(true);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setContentSize({stage.width * 0.3f, 30.0f});
    engine::LayoutParameter parameter;
    parameter.gravity = engine::Gravity::CenterVertical;
    button->setLayoutParameter(parameter);
    button->setTouchEnabled(true);
    button->setClickCallback([weak, confirm](engine::Widget&) {
      // The locked pointer also holds the dialog until the handler returns, even if a listener
      // drops the last other reference to it.
      auto dialog = std::static_pointer_cast<GameConfirmDialog>(weak.lock());
      if (!dialog) return;
      gui::playClick();
      if (confirm)
        dialog->onConfirm();
      else
        dialog->onCancel();
    });
    buttonRow->addChild(button);
    return button;
  };
  confirmButton = makeButton(confirmLabel, true);
  cancelButton = makeButton(cancelLabel, false);
  buttonRow->doLayout();
  panel->doLayout();
  getNode()->addChild(panel, 0);

  backKeyPending = true;
  backKeyPressed = false;
  backKeyToken.reset();
}

void GameConfirmDialog::update(float dt) {
  GameGuiInterface::update(dt);
  if (backKeyPending) {
    // Not in init: the back press that opened the dialog must not also cancel it.
    backKeyPending = false;
    // Only a flag is set here, so onCancel fires from update() and not in the middle of the
    // engine's key event.
    backKeyToken = GameEngine::instance()->onBackKey.registerObserver([this] { backKeyPressed = true; });
  }
  if (backKeyPressed) onCancel();
}

}  // namespace vexlo::plugin_Morvalen
