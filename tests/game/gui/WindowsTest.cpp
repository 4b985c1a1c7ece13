// The windows of the game's GUI, the item button, the gold counter and the
// interaction balloon, run headless with scripted touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/core/GameEngine.h"
#include "game/extensions/ButtonVexlo.h"
#include "game/extensions/TextVexlo.h"
#include "game/objects/drawing/InteractionBalloon.h"
#include "game/gui/hud/GameGuiGoldDisplay.h"
#include "game/gui/hud/GameItemButton.h"
#include "game/gui/windows/GameConfirmDialog.h"
#include "game/gui/windows/GameGuiMessage.h"
#include "tests/engine/ui/UiHarness.h"

using namespace vexlo::plugin_Morvalen;
using vexlo::GameEngine;

namespace {

// Drives the GUI pieces through their public calls and checks the node tree and the event counts
// they leave behind. A test creates and initialises an object, hangs its node in the fixture's
// scene with put(), then advances engine and object together with run(). Taps go to a node's point
// on the screen, so the tests let the opening animation finish first. The counter's arithmetic
// needs no scene and is measured by countFromTo().
class GuiWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"GUI/guiBox.png", "GUI/guiBoxHighlight.png", "GUI/Balloon/balloon.png",
                             "GUI/Balloon/balloonHighlight.png", "GUI/Balloon/ellipsis.png",
                             "GUI/Balloon/x.png", "GUI/info.png", "GUI/Symbol/coin.png"})
      ui_test::borderedFrame(name, 24, 24, 3);
  }
  // The scene gets the node only; the game object stays owned by the test. shared_from_this()
  // needs a node already held by a shared_ptr.
  void put(vexlo::GameObject& object) { ui.scene->addChild(object.getNode()->shared_from_this()); }
  // Object updates beside the engine's frames, as a game scene runs them.
  void run(vexlo::GameObject& object, int frames) {
    // run(object, 30) is half a second for the object. Tests that need an exact number of updates
    // call update() directly.
    for (int i = 0; i < frames; ++i) {
      ui.frames(1);
      object.update(1.0f / 60.0f);
    }
  }
  static engine::Vec2 centreOf(const engine::Node& node) { return node.toWorldSpace(node.anchorInPoints()); }
  void tapOn(const engine::Node& node) {
    const engine::Vec2 p = centreOf(node);
    ui.tap(p.x, p.y);
  }
  ui_test::UiHarness ui;
};

// The values a counter shows on its way from `from` to `to`, and the updates it took.
struct Count {
  std::vector<int> shown;
  int updates = 0;
};
// Brings a new counter to `from` first, so that only the way from there to `to` is measured. Both
// loops give up after 1000 updates, so a counter that never arrives fails the checks below instead
// of hanging the run.
Count countFromTo(int from, int to) {
  auto display = GameGuiGoldDisplay::create();
  display->init();
  display->setVal(from);
  for (int i = 0; i < 1000 && display->getShownValue() != from; ++i) display->update(1.0f / 60.0f);
  Count count;
  display->setVal(to);
  int last = from;
  while (count.updates < 1000 && display->getShownValue() != to) {
    display->update(1.0f / 60.0f);
    ++count.updates;
    if (display->getShownValue() != last) count.shown.push_back(last = display->getShownValue());
  }
  // It stays on the target.
  for (int i = 0; i < 5; ++i) display->update(1.0f / 60.0f);
  EXPECT_EQ(display->getShownValue(), to);
  EXPECT_EQ(display->getValueText()->text(), "$" + std::to_string(to));
  return count;
}

}  // namespace

TEST(GoldCounter, CountsInWholeStepsPerFrameAndEndsOnTheTarget) {
  const Count up = countFromTo(0, 5);
  EXPECT_EQ(up.shown, (std::vector<int>{1, 2, 3, 4, 5}));
  // Nine updates for five values: four of them leave the shown whole number as it was.
  EXPECT_EQ(up.updates, 9);

  const Count down = countFromTo(100, 95);
  // Three steps of 2 down, then 1 up. 95 is skipped between 96 and 94, so the loop in
  // countFromTo() does not stop early.
  EXPECT_EQ(down.shown, (std::vector<int>{98, 96, 94, 95}));  // passes the target by one and comes back

  const Count far = countFromTo(0, 250);
  ASSERT_GE(far.shown.size(), 4u);
  // The step shrinks with the distance left: 29, 25, 22 and 20 while 250, 221, 196 and 174 remain.
  EXPECT_EQ(std::vector<int>(far.shown.begin(), far.shown.begin() + 4), (std::vector<int>{29, 54, 76, 96}));
  EXPECT_EQ(far.updates, 45);
}

TEST_F(GuiWindows, GoldCounterSlidesOutStaysAndSlidesBack) {
  auto display = GameGuiGoldDisplay::create();
  display->init();
  put(*display);
  engine::Button* panel = display->getPanel();
  EXPECT_FLOAT_EQ(panel->position().x, -75.0f);
  EXPECT_FLOAT_EQ(panel->position().y, 65.0f);
  display->show(2);
  run(*display, 40);  // 0.5 s out and a little
  EXPECT_FLOAT_EQ(panel->position().x, -4.0f);
  // 140 frames make 2.33 s since show(2). A stay counted from the call would have ended at 120
  // frames, so the 2 s begin after the slide out: 0.5 s + 2 s is 150 frames.
  run(*display, 100);  // still within the 2 s
  EXPECT_FLOAT_EQ(panel->position().x, -4.0f);
  // 200 frames in all, past the 180 that sliding out, staying and sliding back take.
  run(*display, 60);  // 2 s over, 0.5 s back
  EXPECT_FLOAT_EQ(panel->position().x, -75.0f);

  display->show(-1);
  // 300 frames are 5 s: a negative time keeps the panel out until hide() is called.
  run(*display, 300);
  EXPECT_FLOAT_EQ(panel->position().x, -4.0f);
  display->hide();
  run(*display, 40);
  EXPECT_FLOAT_EQ(panel->position().x, -75.0f);
}

TEST_F(GuiWindows, AMessageShowsOnlyWhatWasSetInTheOrderFirstSetAndClosesOnTouchOrBack) {
  auto message = GameGuiMessage::create();
  message->init();
  put(*message);
  int closes = 0;
  auto token = message->onClose.registerObserver([&] { ++closes; });
  message->setMessageTitle("Note");
  engine::Layout* panel = message->getPanel();
  ASSERT_NE(panel, nullptr);
  // The setters create the parts: with a title alone the panel has one child and no icon.
  EXPECT_EQ(panel->children().size(), 1u);
  EXPECT_EQ(message->getIcon(), nullptr);
  message->setMessageText("It is dark\nin here.");
  ASSERT_EQ(panel->children().size(), 2u);
  EXPECT_LT(message->getText()->position().y, message->getTitle()->position().y);  // below the title
  EXPECT_EQ(message->getTitle()->text(), "Note");
  message->setMessageTitle("Another");
  EXPECT_EQ(panel->children().size(), 2u);  // the title is reused

  run(*message, 30);
  EXPECT_EQ(panel->opacity(), 255);
  EXPECT_FLOAT_EQ(panel->scaleX(), 1.0f);
  tapOn(*panel);
  EXPECT_EQ(closes, 1);

  GameEngine::instance()->onBackKey();
  // Called directly to get exactly two updates. Each raises onClose while the press is pending, so
  // 1 + 2 makes 3 and an observer has to expect repeats.
  message->update(1.0f / 60.0f);
  message->update(1.0f / 60.0f);
  EXPECT_EQ(closes, 3);  // every update while the back key stands, until the window is popped
}

TEST_F(GuiWindows, TheBackKeyCancelsAConfirmationWithoutAClickAndOnlyOnceItListens) {
  auto dialog = GameConfirmDialog::create();
  dialog->title = "Leave game?";
  dialog->text = "Money and items are\nalways auto-saved";
  dialog->icon = "GUI/info.png";
  dialog->init();
  put(*dialog);
  int confirms = 0, cancels = 0;
  auto t1 = dialog->onConfirm.registerObserver([&] { ++confirms; });
  auto t2 = dialog->onCancel.registerObserver([&] { ++cancels; });
  EXPECT_EQ(dialog->getConfirmButton()->titleText(), "Ok");
  EXPECT_EQ(dialog->getCancelButton()->titleText(), "Cancel");

  GameEngine::instance()->onBackKey();  // the press that opened it
  // None of these thirty updates cancels, so a press made before the dialog's first update is
  // dropped, not kept for later.
  run(*dialog, 30);
  EXPECT_EQ(cancels, 0);
  tapOn(*dialog->getConfirmButton());
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(cancels, 0);
  tapOn(*dialog->getCancelButton());
  EXPECT_EQ(cancels, 1);
  GameEngine::instance()->onBackKey();
  dialog->update(1.0f / 60.0f);
  EXPECT_EQ(cancels, 2);
  EXPECT_EQ(confirms, 1);
}

TEST_F(GuiWindows, ItemButtonReplacesItsIconAndReplaysTheFade) {
  auto item = GameItemButton::create();
  item->init();
  put(*item);
  int presses = 0;
  auto token = item->onPressed.registerObserver([&] { ++presses; });
  EXPECT_EQ(item->getIconSprite(), nullptr);
  item->setIcon("GUI/info.png");
  ASSERT_NE(item->getIconSprite(), nullptr);
  // Holding the old sprite keeps it alive after the swap. The new sprite then cannot reuse its
  // address, which the comparison below relies on, and its parent can still be read.
  const std::shared_ptr<engine::Node> first = item->getIconSprite()->shared_from_this();
  run(*item, 30);
  EXPECT_EQ(first->opacity(), 255);
  EXPECT_FLOAT_EQ(item->getButton()->contentSize().width, 40.0f);
  // The same name again still builds a new sprite, which starts at opacity 0 and so fades in anew.
  item->setIcon("GUI/info.png");
  ASSERT_NE(item->getIconSprite(), nullptr);
  EXPECT_NE(item->getIconSprite(), first.get());
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(item->getIconSprite()->opacity(), 0);
  EXPECT_EQ(item->getNode()->children().size(), 2u);  // the button and one icon
  tapOn(*item->getButton());
  EXPECT_EQ(presses, 1);
  item->setIcon("");
  EXPECT_EQ(item->getIconSprite(), nullptr);
  EXPECT_EQ(item->getNode()->children().size(), 1u);
}

TEST_F(GuiWindows, ABlockedBalloonIsHalfTransparentAndUntappableUntilShownAgain) {
  auto balloon = InteractionBalloon::create();
  balloon->iconName = "GUI/Balloon/ellipsis.png";
  balloon->blockedIconName = "GUI/Balloon/x.png";
  balloon->init();
  balloon->setPosition(120.0f, 150.0f);
  put(*balloon);
  int clicks = 0;
  auto token = balloon->onClicked.registerObserver([&] { ++clicks; });
  engine::Button* button = balloon->getButton();
  EXPECT_FALSE(button->isTouchEnabled());
  EXPECT_EQ(button->opacity(), 0);

  balloon->showBlocked();
  run(*balloon, 30);
  EXPECT_EQ(button->opacity(), 150);
  EXPECT_EQ(balloon->getIcon()->opacity(), 150);
  EXPECT_EQ(balloon->getIcon()->frame()->name, "GUI/Balloon/x.png");
  // 12 units above the balloon's position. The same point is tapped again after show(), so only
  // the blocked state explains the missing click.
  ui.tap(120.0f, 162.0f);
  EXPECT_EQ(clicks, 0);

  balloon->show();
  run(*balloon, 30);
  EXPECT_EQ(button->opacity(), 255);
  EXPECT_EQ(balloon->getIcon()->frame()->name, "GUI/Balloon/ellipsis.png");
  ui.tap(120.0f, 162.0f);
  EXPECT_EQ(clicks, 1);
  // It bobs between 0 and 2 units up, forever.
  float highest = 0.0f;
  // One second of single frames, keeping the largest offset seen. A frame need not land on the
  // very top of the movement, hence the tolerance of 0.1.
  for (int i = 0; i < 60; ++i) {
    run(*balloon, 1);
    highest = std::max(highest, button->position().y);
  }
  EXPECT_NEAR(highest, 2.0f, 0.1f);

  balloon->hide();
  run(*balloon, 30);
  EXPECT_EQ(button->opacity(), 0);
  EXPECT_FALSE(button->isTouchEnabled());
  EXPECT_FLOAT_EQ(button->scaleX(), 0.8f);
}
