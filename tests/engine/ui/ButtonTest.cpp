/*
 * Sends scripted touches through a small stage and checks which widget takes them, when a click
 * fires and what a button shows. A test builds its buttons with boxButton, adds them to the
 * harness scene and then plays a script or a tap. The callbacks write into locals of the test, and
 * the expectations read those afterwards. A touch goes to the front-most visible, enabled and
 * touch-enabled widget under it, so the order and state of the widgets decide the results.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "UiHarness.h"
#include "engine/ui/Layout.h"

namespace {
using engine::Button;
using engine::Vec2;
using engine::Widget;
using ui_test::UiHarness;

// Registers the 12 x 12 test frame on each call, so a test needs no setup of its own. The position
// is the button's centre: at {120, 175} with size {80, 40} it spans x 80 to 160 and y 155 to 195.
std::shared_ptr<Button> boxButton(Vec2 at, engine::Size size) {
  ui_test::borderedFrame("test/box.png", 12, 12, 4);
  auto b = Button::create("test/box.png");
  // Lets the small frame stretch to the size set next.
  b->setNineSliceEnabled(true);
  b->setContentSize(size);
  b->setPosition(at);
  return b;
}

const char* phaseName(Widget::TouchPhase p) {
  switch (p) {
    case Widget::TouchPhase::Began:
      return "began";
    case Widget::TouchPhase::Moved:
      return "moved";
    case Widget::TouchPhase::Ended:
      return "ended";
    case Widget::TouchPhase::Cancelled:
      return "cancelled";
  }
  // Reached only by a value outside the enum; without it such a value would run off the end of the
  // function.
  return "?";
}

TEST(Button, ClickFiresOncePerTapInsideAndNotForAPressReleasedOutside) {
  // The button covers x 80..160, y 155..195.
  struct Case {
    const char* name;
    // One event per line: frame number counted from 0, action, finger id, x, y.
    const char* script;
    int clicks;
    // Empty when the button never received a touch at all, as with a press that starts outside it.
    const char* lastPhase;
  };
  const Case cases[] = {
      {"tap inside", "0 down 0 120 175\n1 up 0 120 175\n", 1, "ended"},
      {"two taps", "0 down 0 120 175\n1 up 0 120 175\n3 down 0 100 160\n4 up 0 101 161\n", 2, "ended"},
      {"released outside", "0 down 0 120 175\n1 move 0 200 175\n2 up 0 200 175\n", 0, "cancelled"},
      {"out and back in", "0 down 0 120 175\n1 move 0 200 175\n2 move 0 125 180\n3 up 0 125 180\n", 1,
       "ended"},
      {"pressed outside, released inside", "0 down 0 200 175\n1 move 0 120 175\n2 up 0 120 175\n", 0, ""},
      {"cancelled by the system", "0 down 0 120 175\n1 cancel 0 120 175\n", 0, "cancelled"},
      {"on the corner", "0 down 0 80 155\n1 up 0 80 155\n", 1, "ended"},
      {"just outside", "0 down 0 79 175\n1 up 0 79 175\n", 0, ""},
      {"any finger id", "0 down -1 120 175\n1 up -1 120 175\n2 down 70000 120 175\n3 up 70000 120 175\n", 2,
       "ended"},
      {"two fingers, one releases outside",
       "0 down 0 120 175\n1 down 1 130 175\n2 up 1 130 175\n3 up 0 300 175\n", 0, "cancelled"},
  };
  // Each case gets its own stage and button, so no finger or highlight carries over. In the
  // two-finger case the second finger's tap inside counts for nothing while the first one holds
  // the button. The ids -1 and 70000 must work like others, so neither may double as a "no finger"
  // mark.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiHarness ui;
    auto button = boxButton({120, 175}, {80, 40});
    ui.scene->addChild(button);
    int clicks = 0;
    std::string phases;
    button->setClickCallback([&](Widget&) { ++clicks; });
    // Each call overwrites the last phase, so only the final one is compared.
    button->setTouchCallback(
        [&](Widget&, Widget::TouchPhase p, const engine::Touch&) { phases = phaseName(p); });
    ui.input(c.script);
    // The latest event in the table is in frame 4, so eight frames play every script to its end.
    ui.frames(8);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(phases, c.lastPhase);
    // Holds for every case, including those that end in a cancel or a release outside.
    EXPECT_FALSE(button->isHighlighted());
  }
}

TEST(Button, IsHighlightedWhileTheFingerIsOnIt) {
  UiHarness ui;
  auto button = boxButton({120, 175}, {80, 40});
  ui.scene->addChild(button);
  // The calls below stop after frames 0, 2 and 4, each just after an event: pressed, moved off to
  // x 220, moved back on.
  ui.input("0 down 0 120 175\n2 move 0 220 175\n4 move 0 120 170\n");
  ui.frames(1);
  EXPECT_TRUE(button->isHighlighted());
  ui.frames(2);
  EXPECT_FALSE(button->isHighlighted());
  ui.frames(2);
  EXPECT_TRUE(button->isHighlighted());
}

TEST(Button, TheFrontMostOfOverlappingButtonsTakesTheTap) {
  // A covers x 60..140, B covers x 100..180; both y 155..195.
  struct Case {
    const char* name;
    int orderA, orderB;
    bool bHidden, bDisabled, bTouchOff;
    // Where the tap lands: 120 is in both buttons, 80 only in A, 200 in neither.
    float x;
    const char* taken;
  };
  const Case cases[] = {
      {"B in front", 1, 2, false, false, false, 120, "B"},
      {"A in front", 2, 1, false, false, false, 120, "A"},
      {"equal order: the later one is in front", 0, 0, false, false, false, 120, "B"},
      {"outside the overlap", 1, 2, false, false, false, 80, "A"},
      {"B hidden", 1, 2, true, false, false, 120, "A"},
      {"B disabled", 1, 2, false, true, false, 120, "A"},
      {"B not touch enabled", 1, 2, false, false, true, 120, "A"},
      {"beside both", 1, 2, false, false, false, 200, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiHarness ui;
    auto a = boxButton({100, 175}, {80, 40});
    auto b = boxButton({140, 175}, {80, 40});
    ui.scene->addChild(a, c.orderA);
    ui.scene->addChild(b, c.orderB);
    b->setVisible(!c.bHidden);
    b->setEnabled(!c.bDisabled);
    if (c.bTouchOff) b->setTouchEnabled(false);
    // Both callbacks append, so a tap delivered to both would read as two letters and fail the
    // comparison.
    std::string taken;
    a->setClickCallback([&](Widget&) { taken += "A"; });
    b->setClickCallback([&](Widget&) { taken += "B"; });
    ui.tap(c.x, 175);
    EXPECT_EQ(taken, c.taken);
  }
}

TEST(Button, APanelInFrontSwallowsTouchesAndHiddenParentsHideTheirButtons) {
  UiHarness ui;
  auto behind = boxButton({120, 175}, {80, 40});
  ui.scene->addChild(behind);
  auto panel = engine::Layout::create();
  panel->setContentSize({240, 350});
  panel->setTouchEnabled(true);
  // Order 10 puts the panel in front of the button added before it, and its 240 x 350 area covers
  // that button completely.
  ui.scene->addChild(panel, 10);
  auto onPanel = boxButton({120, 60}, {60, 30});
  panel->addChild(onPanel);
  int behindClicks = 0, panelClicks = 0, buttonClicks = 0;
  behind->setClickCallback([&](Widget&) { ++behindClicks; });
  panel->setClickCallback([&](Widget&) { ++panelClicks; });
  onPanel->setClickCallback([&](Widget&) { ++buttonClicks; });

  ui.tap(120, 175);
  ui.tap(120, 60);
  // The first tap lands where the covered button is, yet only the panel may count it. The second
  // lands on the panel's own button, so the panel's count stays at 1.
  EXPECT_EQ(behindClicks, 0);
  EXPECT_EQ(panelClicks, 1) << "the panel takes taps on itself";
  EXPECT_EQ(buttonClicks, 1) << "a button on the panel is in front of it";

  panel->setVisible(false);
  ui.tap(120, 60);
  ui.tap(120, 175);
  EXPECT_EQ(buttonClicks, 1) << "a hidden panel hides what it holds";
  EXPECT_EQ(behindClicks, 1);
}

TEST(Button, AClickMayRemoveTheWindowItBelongsTo) {
  UiHarness ui;
  int clicks = 0;
  {
    // The local pointers end with this block. From then on the scene alone holds the panel and the
    // panel alone holds the button.
    auto panel = engine::Layout::create();
    panel->setContentSize({240, 350});
    auto back = boxButton({120, 60}, {60, 30});
    panel->addChild(back);
    back->setClickCallback([&](Widget& w) {
      // Counts first, because the removal may destroy this callback along with the button. The
      // dispatcher has to cope with a widget that goes away during its own click.
      ++clicks;
      w.parent()->removeFromParent();  // the last reference to panel and button goes here
    });
    ui.scene->addChild(panel);
  }
  ui.tap(120, 60);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(ui.scene->children().empty());
  ui.tap(120, 60);
  EXPECT_EQ(clicks, 1);
}

TEST(Button, TitleSitsInTheMiddleAndFollowsTheButtonsSize) {
  UiHarness ui;
  auto button = boxButton({120, 175}, {80, 40});
  button->setTitleText("START");
  button->setTitleFontSize(14);
  button->setTitleOutline({0, 0, 0, 255}, 2);
  ASSERT_NE(button->titleLabel(), nullptr);
  EXPECT_EQ(button->titleText(), "START");
  // The title's position is half the button's size: 80 x 40 gives {40, 20}, and 120 x 50 gives
  // {60, 25} below.
  EXPECT_EQ(button->titleLabel()->position(), (Vec2{40, 20}));
  EXPECT_GT(button->titleLabel()->contentSize().width, 0);
  button->setContentSize({120, 50});
  EXPECT_EQ(button->titleLabel()->position(), (Vec2{60, 25}));
  // A button without a frame size takes the frame's.
  EXPECT_EQ(Button::create("test/box.png")->contentSize(), (engine::Size{12, 12}));
}

TEST(Button, TakesTouchesAgainInANewStageAfterTheDispatcherWasCleared) {
  // Created outside both stages, so the same button, with its callback, outlives the first one and
  // joins the second.
  auto button = boxButton({120, 175}, {80, 40});
  int clicks = 0;
  button->setClickCallback([&](Widget&) { ++clicks; });
  {
    UiHarness first;
    first.scene->addChild(button);
    first.tap(120, 175);
  }
  UiHarness second;  // a director reset in between clears every listener
  second.scene->addChild(button);
  second.tap(120, 175);
  // One click from each stage; 1 would mean the button was not registered again.
  EXPECT_EQ(clicks, 2);
}

}  // namespace
