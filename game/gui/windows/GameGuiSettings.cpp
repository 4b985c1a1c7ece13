/*
 * Shows the settings window: a dimmed stage with a plate of rows that change the player's stored
 * settings. A touch on a row's button copies the current settings, edits one field and hands the
 * whole copy to GameSettings; the labels are not written there but in refresh(), which runs once
 * at the end of build() and again on onChanged. Two more plates, for the keys and for the shared
 * board, lie over the rows and are shown or hidden rather than rebuilt. The board's widgets exist
 * only where SharedBoardSettings is available, and the window scale row only where a scale is
 * possible, so the code that reads them checks for null.
 */
#include "game/gui/windows/GameGuiSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/actions/Actions.h"
#include "engine/ui/Layout.h"
#include "game/core/GameEngine.h"
#include "engine/ui/TextField.h"
#include "game/core/services/ControlBindings.h"
#include "game/core/services/GameSettings.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/gui/windows/SharedBoardSettings.h"
#include "game/gui/drawing/GuiCommon.h"

namespace vexlo::plugin_Morvalen {

namespace act = engine::actions;

namespace {

// Looked up anew on each use, so no callback holds on to a settings pointer. The result is used
// unchecked: the engine must have its settings before the window is built.
GameSettings* settings() {
  return GameEngine::instance()->getSettings();
}

std::string percent(int value) {
  return std::to_string(value) + " %";
}

}  // namespace

// Works in two steps because build() takes weak_from_this(), which is empty until a shared_ptr
// owns the object. Called from the constructor, it would give every callback an empty pointer, and
// the buttons would do nothing.
std::shared_ptr<GameGuiSettings> GameGuiSettings::create(const std::string& boxPicture,
                                                         const std::string& highlightPicture,
                                                         std::function<void()> onBack) {
  std::shared_ptr<GameGuiSettings> window(new GameGuiSettings());
  window->onBack = std::move(onBack);
  window->build(boxPicture, highlightPicture);
  return window;
}

GameGuiSettings::~GameGuiSettings() = default;

// Adds the rows from the top down, with y as the running height, then the two covering plates, and
// fills in the labels last. A new row goes between two steps of y and moves all that is below it.
void GameGuiSettings::build(const std::string& box, const std::string& highlight) {
  const engine::Size stage = gui::stageSize();
  // The whole stage, dimmed, takes every touch: nothing behind is reached.
  panel = engine::Layout::create(engine::Layout::Type::Absolute);
  panel->setBackgroundColor({0, 0, 0}, 170);
  panel->setContentSize(stage);
  panel->setAnchorPoint({0.5f, 0.5f});
  panel->setPosition(gui::stageCentre());
  // Starts unseen and fades in over 0.2 s; the 170 above is the strength of the dimming alone,
  // apart from this opacity.
  panel->setOpacity(0);
  panel->startAction(act::fadeTo(0.2f, 255));
  panel->setTouchEnabled(true);

  const float bw = std::floor(stage.width * 0.9f), bh = std::floor(stage.height * 0.8f);
  auto plate = engine::Layout::create(engine::Layout::Type::Absolute);
  plate->setBackgroundImage(box, true);
  plate->setContentSize({bw, bh});
  gui::openPanel(*plate);
  plate->setTouchEnabled(true);
  panel->addChild(plate, 1);

  auto title = gui::centredText("Settings", 16);
  title->setPosition(bw / 2, bh - 22);
  plate->addChild(title, 1);

  // The window owns the buttons and they own their callbacks, so a strong pointer captured here
  // would form a ring that keeps the window alive for good.
  std::weak_ptr<GameGuiSettings> weak = weak_from_this();
  auto button = [&](const std::string& label, float x, float y, float width, std::function<void()> act) {
    auto b = ButtonVexlo::create(box, highlight, label, 10, 2);
    b->setNineSliceEnabled(true);
    b->setAnchorPoint({0.5f, 0.5f});
    b->setContentSize({width, 20.0f});
    b->setPosition(x, y);
    b->setTouchEnabled(true);
    // Takes `act` by value, since the parameter is gone once the button is made. The click sounds
    // before the action, which may be the one that closes the window.
    b->setClickCallback([weak, act](engine::Widget&) {
      if (!weak.lock()) return;
      gui::playClick();
      act();
    });
    plate->addChild(b, 2);
    return b;
  };
  auto rowLabel = [&](const std::string& text, float y) {
    auto t = TextVexlo::create(text, "Arial Black", 10, 2, {}, engine::TextHAlign::Left,
                               engine::TextVAlign::Center);
    t->setAnchorPoint({0.0f, 0.5f});
    t->setPosition(12, y);
    plate->addChild(t, 1);
  };
  auto value = [&](float x, float y) {
    auto t = gui::centredText("", 10);
    t->setPosition(x, y);
    plate->addChild(t, 1);
    return t;
  };
  // Changes one setting and stores them all.
  auto changeWith = [](std::function<void(PlayerSettings&)> edit) {
    // Edits a copy and passes it on whole, so the fields that `edit` leaves alone keep their
    // stored values. `edit` is copied into the returned function, which outlives build().
    return [edit] {
      PlayerSettings changed = settings()->get();
      edit(changed);
      settings()->change(changed);
    };
  };

  // The controls share a right edge 12 from the plate's side. "+" is 24 wide around bw - 24 and
  // ends at bw - 12; a 60 wide toggle around bw - 42 ends there too. "-" ends at bw - 84 and "+"
  // begins at bw - 36, which leaves 48 for the value centred at bw - 60.
  const float right = bw - 12;
  const float plusX = right - 12, valueX = right - 48, minusX = right - 84;
  const float toggleX = right - 30;
  float y = bh - 58;
  const float rowGap = 26;

  rowLabel("Music", y);
  // The volumes stay within 0 to 100: a value nearer to an end than kStep lands on that end, and
  // further touches leave it there.
  musicDown =
      button("-", minusX, y, 24,
             changeWith([](PlayerSettings& s) { s.musicVolume = std::max(0, s.musicVolume - kStep); }));
  musicValue = value(valueX, y);
  musicUp =
      button("+", plusX, y, 24,
             changeWith([](PlayerSettings& s) { s.musicVolume = std::min(100, s.musicVolume + kStep); }));
  y -= rowGap;

  rowLabel("Sound", y);
  soundDown =
      button("-", minusX, y, 24,
             changeWith([](PlayerSettings& s) { s.soundVolume = std::max(0, s.soundVolume - kStep); }));
  soundValue = value(valueX, y);
  soundUp =
      button("+", plusX, y, 24,
             changeWith([](PlayerSettings& s) { s.soundVolume = std::min(100, s.soundVolume + kStep); }));
  y -= rowGap;

  rowLabel("Mute", y);
  // Made without a title: refresh() writes "On" or "Off", and "On" here means that the sound is
  // off.
  muteButton = button("", toggleX, y, 60, changeWith([](PlayerSettings& s) { s.muted = !s.muted; }));
  y -= rowGap;

  rowLabel("Full screen", y);
  fullscreenButton =
      button("", toggleX, y, 60, changeWith([](PlayerSettings& s) { s.fullscreen = !s.fullscreen; }));
  y -= rowGap;

  // Whole multiples of the view that fit the screen; the web page has none.
  if (GameSettings::maxWindowScale() > 0) {
    rowLabel("Window", y);
    auto step = [](int by) {
      return [by] {
        PlayerSettings changed = settings()->get();
        const int max = GameSettings::maxWindowScale();
        // A stored scale of 0 or less means none was chosen, so the step starts from the scale the
        // window has now.
        int now = changed.windowScale > 0 ? changed.windowScale : GameSettings::currentWindowScale();
        // With no scale to start from, the first touch enters the range at its near end. With a
        // max of 4, "+" goes from 0 to 1 and "-" from 5 to 4.
        if (now <= 0) now = by > 0 ? 0 : max + 1;
        // At the ends the value stays put: 4 + 1 with a max of 4 gives 4. The inner max keeps the
        // upper bound at 1 or more, as std::clamp needs bounds in order even if the largest scale
        // has dropped to 0 since the row was built.
        changed.windowScale = std::clamp(now + by, 1, std::max(1, max));
        settings()->change(changed);
      };
    };
    scaleDown = button("-", minusX, y, 24, step(-1));
    scaleValue = value(valueX, y);
    scaleUp = button("+", plusX, y, 24, step(1));
    y -= rowGap;
  }

  y -= 6;
  // The note is created after this button, which works because the callback reads the member at
  // the touch. Nothing clears the text again, so it stays for as long as the window does.
  tutorialButton = button("Show the tutorial again", bw / 2, y, bw - 40, [weak] {
    settings()->showTutorialAgain();
    if (auto self = weak.lock(); self && self->tutorialNote)
      self->tutorialNote->setText("The next run starts with it");
  });
  tutorialNote = gui::centredText("", 8);
  tutorialNote->setPosition(bw / 2, y - 18);
  plate->addChild(tutorialNote, 1);

  // The keys and the gamepad, listed over the settings until "Back"; beside
  // them the shared board's server and name, where this build has a board.
  const bool board = SharedBoardSettings::available();
  // Side by side, this button covers 0.05 to 0.55 of the plate's width and "Board" 0.61 to 0.95.
  // Alone, it is centred and as wide as the tutorial button.
  keysButton = button("Keys and gamepad", board ? bw * 0.3f : bw / 2, 48, board ? bw * 0.5f : bw - 40, [weak] {
    if (auto self = weak.lock()) self->showKeys(true);
  });
  if (board) {
    boardButton = button("Board", bw * 0.78f, 48, bw * 0.34f, [weak] {
      if (auto self = weak.lock()) self->showBoard(true);
    });
    // Has to come before the addChild below: it creates boardPlate and fills it, but leaves
    // attaching it to the caller.
    buildBoardPlate(box, highlight, bw, bh);
    plate->addChild(boardPlate, 10);
  }
  // As large as the plate and at order 10, above the rows' buttons at 2, so it hides them and
  // takes their touches while shown.
  keysPlate = engine::Layout::create(engine::Layout::Type::Absolute);
  keysPlate->setBackgroundImage(box, true);
  keysPlate->setContentSize({bw, bh});
  keysPlate->setAnchorPoint({0.0f, 0.0f});
  keysPlate->setPosition(0.0f, 0.0f);
  keysPlate->setTouchEnabled(true);
  keysPlate->setVisible(false);
  auto keysTitle = gui::centredText("Keys and gamepad", 14);
  keysTitle->setPosition(bw / 2, bh - 22);
  keysPlate->addChild(keysTitle, 1);
  // Rows are 17 apart and do not scroll: the third lies at bh - 84. The last one has to stay above
  // 32, the top edge of "Back", which bounds how many bindings fit.
  float keyY = bh - 50;
  for (const vexlo::ControlBinding& binding : vexlo::kControlBindings) {
    auto input = TextVexlo::create(binding.input, "Arial Black", 8, 1, {}, engine::TextHAlign::Left,
                                   engine::TextVAlign::Center);
    input->setAnchorPoint({0.0f, 0.5f});
    input->setPosition(12, keyY);
    keysPlate->addChild(input, 1);
    auto action = TextVexlo::create(binding.action, "Arial Black", 8, 1, {}, engine::TextHAlign::Right,
                                    engine::TextVAlign::Center);
    action->setAnchorPoint({1.0f, 0.5f});
    action->setPosition(bw - 12, keyY);
    action->setTextColor({255, 186, 0});
    keysPlate->addChild(action, 1);
    keyY -= 17;
  }
  auto keysBack = ButtonVexlo::create(box, highlight, "Back", 10, 2);
  keysBack->setNineSliceEnabled(true);
  keysBack->setAnchorPoint({0.5f, 0.5f});
  keysBack->setContentSize({70.0f, 20.0f});
  keysBack->setPosition(bw / 2, 22);
  keysBack->setTouchEnabled(true);
  keysBack->setName("keysBack");
  keysBack->setClickCallback([weak](engine::Widget&) {
    if (auto self = weak.lock()) {
      gui::playClick();
      self->showKeys(false);
    }
  });
  keysPlate->addChild(keysBack, 2);
  plate->addChild(keysPlate, 10);

  // `self` holds the window through the call, so onBack may drop the owner's pointer to it.
  backButton = button("Back", bw / 2, 22, 70, [weak] {
    if (auto self = weak.lock(); self && self->onBack) self->onBack();
  });

  // Has to follow the creation of the rows, as refresh() uses most of their widgets unchecked. The
  // observer runs only on a later change, so without this call the labels would start out empty.
  refresh();
  changedToken = settings()->onChanged.registerObserver([weak] {
    if (auto self = weak.lock()) self->refresh();
  });
}

// Called from build() only where there is a board. Otherwise boardPlate, the two fields, the note
// and boardSave stay null, which showBoard(), saveBoard() and getBoardNote() allow for.
void GameGuiSettings::buildBoardPlate(const std::string& box, const std::string& highlight, float bw, float bh) {
  boardPlate = engine::Layout::create(engine::Layout::Type::Absolute);
  boardPlate->setBackgroundImage(box, true);
  boardPlate->setContentSize({bw, bh});
  boardPlate->setAnchorPoint({0.0f, 0.0f});
  boardPlate->setPosition(0.0f, 0.0f);
  boardPlate->setTouchEnabled(true);
  boardPlate->setVisible(false);
  auto title = gui::centredText("Shared board", 14);
  title->setPosition(bw / 2, bh - 22);
  boardPlate->addChild(title, 1);
  auto about = gui::centredText("Runs go to this board, which lists\nthem once it has replayed them.\nEmpty: runs stay on this computer.", 8, 1);
  about->setPosition(bw / 2, bh - 56);
  boardPlate->addChild(about, 1);
  // `y` is the centre of the input box, and the label sits 16 above it. The black backing is 6
  // wider and 2 higher than the field, which leaves a thin margin around the text.
  auto field = [&](const std::string& label, float y, const std::string& placeholder, std::size_t length) {
    auto text = TextVexlo::create(label, "Arial Black", 9, 1, {}, engine::TextHAlign::Left, engine::TextVAlign::Center);
    text->setAnchorPoint({0.0f, 0.5f});
    text->setPosition(12, y + 16);
    boardPlate->addChild(text, 1);
    auto back = engine::Layout::create(engine::Layout::Type::Absolute);
    back->setBackgroundColor({0, 0, 0}, 255);
    back->setContentSize({bw - 24, 18.0f});
    back->setAnchorPoint({0.5f, 0.5f});
    back->setPosition(bw / 2, y);
    boardPlate->addChild(back, 1);
    auto f = engine::TextField::create(placeholder, "Arial Black", 8);
    f->setAnchorPoint({0.5f, 0.5f});
    f->setContentSize({bw - 30, 16.0f});
    f->setPosition(bw / 2, y);
    f->setMaxLength(length);
    boardPlate->addChild(f, 2);
    return f;
  };
  serverField = field("Server", bh - 110, "http://host:port", 120);
  nameField = field("Your name", bh - 150, "as listed on the board", 24);
  boardNote = gui::centredText("", 8, 1);
  boardNote->setPosition(bw / 2, bh - 178);
  boardPlate->addChild(boardNote, 1);
  std::weak_ptr<GameGuiSettings> weak = weak_from_this();
  auto plateButton = [&](const std::string& label, float x, std::function<void(GameGuiSettings&)> act) {
    auto b = ButtonVexlo::create(box, highlight, label, 10, 2);
    b->setNineSliceEnabled(true);
    b->setAnchorPoint({0.5f, 0.5f});
    b->setContentSize({70.0f, 20.0f});
    b->setPosition(x, 22);
    b->setTouchEnabled(true);
    // Unlike the rows' actions, these get the window itself, held by `self` until the action
    // returns.
    b->setClickCallback([weak, act](engine::Widget&) {
      if (auto self = weak.lock()) {
        gui::playClick();
        act(*self);
      }
    });
    boardPlate->addChild(b, 2);
    return b;
  };
  // Only "Save" is kept in a member, for getButton(); "Back" lives on as a child of the plate.
  boardSave = plateButton("Save", bw * 0.3f, [](GameGuiSettings& self) { self.saveBoard(); });
  plateButton("Back", bw * 0.7f, [](GameGuiSettings& self) { self.showBoard(false); });
}

// Opening loads the stored server and name again, so edits left without "Save" are gone the next
// time, and so is the note of an earlier save.
void GameGuiSettings::showBoard(bool on) {
  if (!boardPlate) return;
  if (on && SharedBoardSettings::available()) {
    const SharedBoardSettings::Values values = SharedBoardSettings::installed().load();
    serverField->setText(values.server);
    nameField->setText(values.name);
    boardNote->setText("");
  }
  if (!on) {
    // Both fields are detached before the plate is hidden, so that neither is left attached where
    // it can't be seen.
    serverField->detach();
    nameField->detach();
  }
  boardPlate->setVisible(on);
  boardPlate->setTouchEnabled(on);
}

// Returns true only when the store reports no error. The note shows the error as it came; after a
// success it depends on the server: an empty one gives "Saved: runs stay on this computer",
// whatever the name is.
bool GameGuiSettings::saveBoard() {
  if (!SharedBoardSettings::available() || !serverField) return false;
  const std::string error = SharedBoardSettings::installed().save({serverField->text(), nameField->text()});
  boardNote->setText(error.empty() ? (serverField->text().empty() ? "Saved: runs stay on this computer"
                                                                  : "Saved: from the next start on")
                                   : error);
  return error.empty();
}

bool GameGuiSettings::isShowingKeys() const {
  return keysPlate && keysPlate->isVisible();
}

// There is nothing to load or release here, unlike in showBoard(): the list is filled once in
// build() and does not change.
void GameGuiSettings::showKeys(bool on) {
  if (!keysPlate) return;
  keysPlate->setVisible(on);
  keysPlate->setTouchEnabled(on);
}

// Takes every value from the stored settings, not from the touch that changed them, so a change
// made elsewhere shows up here as well.
void GameGuiSettings::refresh() {
  const PlayerSettings& s = settings()->get();
  musicValue->setText(percent(s.musicVolume));
  soundValue->setText(percent(s.soundVolume));
  muteButton->setTitle(s.muted ? "On" : "Off");
  fullscreenButton->setTitle(s.fullscreen ? "On" : "Off");
  if (scaleValue) {
    // A chosen scale wins over the actual one. With none chosen and the window at twice the view's
    // size, it reads "2x".
    const int scale = s.windowScale > 0 ? s.windowScale : GameSettings::currentWindowScale();
    // Full screen or a window sized by hand, with no scale chosen: the fit.
    scaleValue->setText(scale > 0 ? std::to_string(scale) + "x" : "Auto");
  }
}

// Finds a button by a fixed name. Null is a normal answer: for an unknown name, for "scaleDown"
// and "scaleUp" without the window row, and for "board" and "boardSave" without a board. "back" is
// the button that leaves the settings, not one of those on the covering plates.
ButtonVexlo* GameGuiSettings::getButton(const std::string& name) const {
  if (name == "musicDown") return musicDown.get();
  if (name == "musicUp") return musicUp.get();
  if (name == "soundDown") return soundDown.get();
  if (name == "soundUp") return soundUp.get();
  if (name == "mute") return muteButton.get();
  if (name == "fullscreen") return fullscreenButton.get();
  if (name == "scaleDown") return scaleDown.get();
  if (name == "scaleUp") return scaleUp.get();
  if (name == "tutorial") return tutorialButton.get();
  if (name == "back") return backButton.get();
  if (name == "keys") return keysButton.get();
  if (name == "board") return boardButton.get();
  if (name == "boardSave") return boardSave.get();
  return nullptr;
}

std::string GameGuiSettings::getBoardNote() const {
  return boardNote ? boardNote->text() : std::string();
}

// An unknown name and a missing scale row both give an empty string. Mute and full screen have no
// entry, as their state is the title of their button.
std::string GameGuiSettings::getValueText(const std::string& name) const {
  const TextVexlo* text = name == "music"   ? musicValue.get()
                          : name == "sound" ? soundValue.get()
                          : name == "scale" ? scaleValue.get()
                                            : nullptr;
  return text ? text->text() : std::string();
}

}  // namespace vexlo::plugin_Morvalen
