/*
 * Dims the stopped game behind a panel with three buttons, and lays the settings over that panel
 * on request. init() builds the shade at order 0 and the panel at order 1; openSettings() adds the
 * settings' panel at order 2. Whether settingsWindow is set is the one state that matters: it
 * decides what the back key does and keeps a second settings panel from opening.
 */
#include "game/gui/windows/GamePauseWindow.h"

#include "engine/scene/actions/Actions.h"
#include "engine/ui/Layout.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/drawing/GuiCommon.h"
#include "game/gui/windows/GameGuiSettings.h"

namespace vexlo::plugin_Morvalen {

namespace act = engine::actions;

std::shared_ptr<GamePauseWindow> GamePauseWindow::create() {
  std::shared_ptr<GamePauseWindow> object(new GamePauseWindow(makeWindowData("GamePauseWindow")));
  adopt(object);
  return object;
}

GamePauseWindow::~GamePauseWindow() = default;

void GamePauseWindow::init() {
  const engine::Size stage = gui::stageSize();
  if (shade) shade->removeFromParent();
  // The frozen world shows dimmed; every touch stops here.
  shade = engine::Layout::create(engine::Layout::Type::Absolute);
  shade->setBackgroundColor({0, 0, 0}, 130);
  shade->setContentSize(stage);
  shade->setAnchorPoint({0.5f, 0.5f});
  shade->setPosition(gui::stageCentre());
  // Two separate values: the background's 130 sets how dark the shade gets, while the node's
  // opacity runs from 0 to 255 in 0.2 seconds to fade it in.
  shade->setOpacity(0);
  shade->startAction(act::fadeTo(0.2f, 255));
  shade->setTouchEnabled(true);
  getNode()->addChild(shade, 0);

  panel = engine::Layout::create(engine::Layout::Type::Vertical);
  panel->setBackgroundImage(boxPicture, true);
  panel->setContentSize({stage.width * 0.7f, stage.height * 0.5f});
  gui::openPanel(*panel);
  panel->setTouchEnabled(true);

  auto title = gui::centredText("Paused", 16);
  gui::placeInColumn(*title, 18, 6);
  panel->addChild(title);

  std::weak_ptr<GameObject> weak = self;
  // act is a plain function pointer, so the lambdas passed below cannot capture; they get the
  // window as their argument.
  auto makeButton = [&](const std::string& label, void (*act)(GamePauseWindow&)) {
    auto button = ButtonVexlo::create(boxPicture, highlightPicture, label, 12, 2);
    button->setNineSliceEnabled(true);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setContentSize({stage.width * 0.5f, 28.0f});
    gui::placeInColumn(*button, 10);
    button->setTouchEnabled(true);
    button->setClickCallback([weak, act](engine::Widget&) {
      // The locked pointer also keeps the window alive while act runs, should the action remove it
      // from its scene.
      auto window = std::static_pointer_cast<GamePauseWindow>(weak.lock());
      if (!window) return;
      gui::playClick();
      act(*window);
    });
    panel->addChild(button);
    return button;
  };
  resumeButton = makeButton("Resume", [](GamePauseWindow& w) { w.onResume(); });
  settingsButton = makeButton("Settings", [](GamePauseWindow& w) { w.openSettings(); });
  leaveButton = makeButton("Leave run", [](GamePauseWindow& w) { w.onLeave(); });
  panel->doLayout();
  getNode()->addChild(panel, 1);
}

// Goes back one level at a time: from the settings to the pause panel, and from there to the game.
void GamePauseWindow::backKey() {
  if (settingsWindow)
    closeSettings();
  else
    onResume();
}

void GamePauseWindow::openSettings() {
  if (settingsWindow) return;
  // The settings closed last time can go now, as their callback has long returned.
  retiredSettings.reset();
  std::weak_ptr<GameObject> weak = self;
  settingsWindow = GameGuiSettings::create(boxPicture, highlightPicture, [weak] {
    if (auto window = std::static_pointer_cast<GamePauseWindow>(weak.lock())) window->closeSettings();
  });
  getNode()->addChild(settingsWindow->getPanel(), 2);
}

void GamePauseWindow::closeSettings() {
  if (!settingsWindow) return;
  settingsWindow->getPanel()->removeFromParent();
  // "Back" arrives here from inside the settings' own onBack. Releasing the object now could
  // destroy the callback while it runs, so it is parked until the next openSettings() or the end
  // of this window.
  retiredSettings = std::move(settingsWindow);
  settingsWindow.reset();
}

}  // namespace vexlo::plugin_Morvalen
