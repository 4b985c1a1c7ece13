/*
 * Drives a scroll view with scripted fingers and checks its offset, clipping, clicks and coasting.
 * Each test builds a fresh Rig, queues input, runs enough frames to play it and then reads the
 * inner container's position. For the vertical rig that y runs from -200 (top in view, 100 - 300)
 * to 0 (bottom in view), so a finger moving up raises it. Script frame numbers count from the next
 * frame run, which is why the number of frames decides how much of a script has been played.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "UiHarness.h"
#include "engine/ui/Button.h"

namespace {
using engine::ScrollView;
using engine::Vec2;
using engine::Widget;
using ui_test::UiHarness;

// A 100 x 100 view at (70, 100) (world x 70..170, y 100..200) onto a red
// 100 x 300 column; at first it shows the column's top third.
struct Rig {
  // Declared first, so the harness has reset the director and the dispatcher before the widgets
  // below are created, and it is torn down after these handles are released.
  UiHarness ui;
  std::shared_ptr<ScrollView> view = ScrollView::create();
  std::shared_ptr<engine::Layout> column = engine::Layout::create();
  std::shared_ptr<engine::Button> button;
  int clicks = 0;

  explicit Rig(ScrollView::Direction direction = ScrollView::Direction::Vertical) {
    view->setDirection(direction);
    view->setContentSize({100, 100});
    view->setPosition(70, 100);
    // Any direction but Horizontal gets the tall column.
    const bool vertical = direction != ScrollView::Direction::Horizontal;
    view->setInnerContainerSize(vertical ? engine::Size{100, 300} : engine::Size{300, 100});
    // Drags then end where the finger lifts, which lets tests compare exact offsets; the flick
    // test turns inertia back on.
    view->setInertiaEnabled(false);
    column->setContentSize(view->innerContainerSize());
    column->setBackgroundColor({255, 0, 0});
    view->addContent(column);
    // A button near the content's top-left, seen at first at world (100, 170).
    button = engine::Button::createWithFrames(ui_test::borderedFrame("test/box.png", 12, 12, 4));
    button->setNineSliceEnabled(true);
    button->setContentSize({40, 30});
    // In the vertical rig the centre lands at world y 100 + 270 - 200 = 170, and the 40 x 30
    // button covers x 80..120, y 155..185. Tests that want bare column touch or read at x 150.
    button->setPosition(vertical ? Vec2{30, 270} : Vec2{30, 70});
    // The callback holds this, so a Rig must stay where it was built.
    button->setClickCallback([this](Widget&) { ++clicks; });
    view->addContent(button, 1);
    ui.scene->addChild(view);
    ui.frames(1);
  }
  float y() const { return view->innerContainerPosition().y; }
  float x() const { return view->innerContainerPosition().x; }
};

TEST(ScrollView, ClipsItsContentToItsOwnRectangle) {
  Rig rig;
  EXPECT_EQ(rig.view->innerContainerPosition(), (Vec2{0, -200}));
  EXPECT_TRUE(ui_test::sameColour(rig.ui.pixel(150, 150), ui_test::kRed));
  EXPECT_TRUE(ui_test::sameColour(rig.ui.pixel(150, 101), ui_test::kRed));
  // The column goes on below the view, down to y = -100, but is not drawn there.
  EXPECT_TRUE(ui_test::sameColour(rig.ui.pixel(150, 98), ui_test::kBlack));
  EXPECT_TRUE(ui_test::sameColour(rig.ui.pixel(150, 20), ui_test::kBlack));
  rig.view->jumpToBottom();
  rig.ui.frames(1);
  EXPECT_TRUE(ui_test::sameColour(rig.ui.pixel(150, 150), ui_test::kRed));
  // At the bottom the column covers world y 100..400, so this point and the next lie on it and are
  // black only through clipping.
  EXPECT_TRUE(ui_test::sameColour(rig.ui.pixel(150, 202), ui_test::kBlack));
  EXPECT_TRUE(ui_test::sameColour(rig.ui.pixel(150, 300), ui_test::kBlack));
}

TEST(ScrollView, ADragScrollsByTheFingersTravelWithinTheEnds) {
  struct Case {
    const char* name;
    const char* script;
    float y;
  };
  // Each y is the offset after the whole script. Dragging up 40 gives -200 + 40 = -160. The far
  // drag moves 98 three times, 294 in all, more than the 200 there is, so it stops at 0.
  const Case cases[] = {
      {"drag up 40",
       "0 down 0 150 120\n1 move 0 150 130\n2 move 0 150 140\n3 move 0 150 160\n4 up 0 150 160\n", -160},
      {"small wobble is no drag", "0 down 0 150 120\n1 move 0 150 124\n2 up 0 150 124\n", -200},
      {"drag down at the top end stays",
       "0 down 0 150 180\n1 move 0 150 150\n2 move 0 150 110\n3 up 0 150 110\n", -200},
      {"far up stops at the bottom end",
       "0 down 0 150 101\n1 move 0 150 199\n2 up 0 150 199\n3 down 0 150 101\n4 move 0 150 199\n5 up 0 150 "
       "199\n"
       "6 down 0 150 101\n7 move 0 150 199\n8 up 0 150 199\n",
       0},
      {"sideways is ignored", "0 down 0 100 150\n1 move 0 160 150\n2 up 0 160 150\n", -200},
      {"a drag that starts outside does nothing", "0 down 0 50 150\n1 move 0 50 190\n2 up 0 50 190\n", -200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.ui.input(c.script);
    // The longest script ends at frame 8, so 12 frames play each one to its end.
    rig.ui.frames(12);
    EXPECT_FLOAT_EQ(rig.y(), c.y);
    EXPECT_FLOAT_EQ(rig.x(), 0);
  }
}

TEST(ScrollView, HorizontalViewScrollsSideways) {
  Rig rig(ScrollView::Direction::Horizontal);
  EXPECT_EQ(rig.view->innerContainerPosition(), (Vec2{0, 0}));
  // The finger goes 50 to the left and 40 up; the upward part must be dropped.
  rig.ui.input("0 down 0 160 150\n1 move 0 140 190\n2 move 0 110 190\n3 up 0 110 190\n");
  rig.ui.frames(6);
  EXPECT_FLOAT_EQ(rig.x(), -50);
  EXPECT_FLOAT_EQ(rig.y(), 0);
}

TEST(ScrollView, ADragThatStartsOnAButtonScrollsAndDoesNotClickIt) {
  Rig rig;
  rig.ui.tap(100, 170);
  EXPECT_EQ(rig.clicks, 1) << "a tap on the button clicks it";
  // The first move of 5 stays under the threshold and adds nothing; the next two add 10 each. The
  // button travels with the content to y 175..205, so the finger lifts at 195 still on it, and the
  // click is held back by the drag, not by leaving the button.
  rig.ui.input("0 down 0 100 170\n1 move 0 100 175\n2 move 0 100 185\n3 move 0 100 195\n4 up 0 100 195\n");
  rig.ui.frames(6);
  EXPECT_EQ(rig.clicks, 1);
  // Scrolling starts once the finger is past the threshold, from there on.
  EXPECT_FLOAT_EQ(rig.y(), -180);
  EXPECT_FALSE(rig.button->isHighlighted());
}

TEST(ScrollView, ContentScrolledOutOfViewTakesNoTouches) {
  Rig rig;
  rig.view->setInnerContainerPosition({0, -120});  // the button spans world y 235..265, above the view
  rig.ui.frames(1);
  // This is the centre of the button, 50 above the view's top edge.
  rig.ui.tap(100, 250);
  EXPECT_EQ(rig.clicks, 0);
  rig.view->setInnerContainerPosition({0, -160});  // now 195..225: straddling the view's top edge
  rig.ui.frames(1);
  rig.ui.tap(100, 205);  // on the button, but outside the view
  EXPECT_EQ(rig.clicks, 0);
  rig.ui.tap(100, 197);  // on the part still in view
  EXPECT_EQ(rig.clicks, 1);
}

TEST(ScrollView, WithBounceADragPullsPastTheEndAndSpringsBack) {
  Rig rig;
  rig.view->setBounceEnabled(true);
  rig.ui.input("0 down 0 150 190\n1 move 0 150 180\n2 move 0 150 160\n3 move 0 150 140\n");
  rig.ui.frames(4);
  // The first move of 10 starts exactly at the end, not past it, and counts in full; the two moves
  // of 20 after it count half.
  EXPECT_FLOAT_EQ(rig.y(), -210 - 10 - 10) << "past the end the content follows at half speed";
  rig.ui.input("0 up 0 150 140\n");
  rig.ui.frames(3);
  EXPECT_TRUE(rig.view->isAutoScrolling());
  EXPECT_LT(rig.y(), -200);
  rig.ui.frames(30);
  EXPECT_FLOAT_EQ(rig.y(), -200);
  EXPECT_FALSE(rig.view->isAutoScrolling());
}

TEST(ScrollView, AFlickCoastsOnAndStopsInsideTheEnds) {
  Rig rig;
  rig.view->setInertiaEnabled(true);
  rig.ui.input("0 down 0 150 110\n1 move 0 150 120\n2 move 0 150 130\n3 move 0 150 140\n4 up 0 150 140\n");
  rig.ui.frames(4);
  const float released = rig.y();
  EXPECT_FLOAT_EQ(released, -170);
  rig.ui.frames(10);
  EXPECT_GT(rig.y(), released + 20) << "it goes on after the finger lifted";
  rig.ui.frames(120);
  const float settled = rig.y();
  rig.ui.frames(10);
  EXPECT_FLOAT_EQ(rig.y(), settled);
  EXPECT_LE(settled, 0);
  EXPECT_FALSE(rig.view->isAutoScrolling());
  // A finger that rests before lifting leaves the content where it is.
  rig.ui.input("0 down 0 150 110\n1 move 0 150 100\n2 move 0 150 90\n20 up 0 150 90\n");
  // The lift comes 18 frames after the last move, so just the 20 of the drag itself is added.
  rig.ui.frames(30);
  EXPECT_FLOAT_EQ(rig.y(), settled - 20);
}

TEST(ScrollView, ResizingKeepsTheTopInViewAndCallsBack) {
  Rig rig;
  int calls = 0;
  rig.view->setScrollCallback([&](ScrollView&) { ++calls; });
  rig.view->setInnerContainerSize({100, 500});
  // The top was in view and stays there: 100 - 500 = -400.
  EXPECT_FLOAT_EQ(rig.y(), -400);
  EXPECT_GE(calls, 1);
  rig.view->setInnerContainerSize({100, 50});  // never smaller than the view
  EXPECT_EQ(rig.view->innerContainerSize(), (engine::Size{100, 100}));
  EXPECT_FLOAT_EQ(rig.y(), 0);
}

TEST(ScrollView, NodesAddedToTheViewItselfScrollWithTheContent) {
  Rig rig;
  auto extra = engine::Widget::create();
  extra->setContentSize({10, 10});
  // With the anchor in its corner, the node's own origin sits on the content's origin, which is at
  // the view's bottom edge (world y 100) after the jump.
  extra->setAnchorPoint({0, 0});
  rig.view->addChild(extra);
  rig.ui.frames(1);
  EXPECT_EQ(extra->parent(), &rig.view->innerContainer());
  rig.view->jumpToBottom();
  EXPECT_EQ(extra->toWorldSpace({0, 0}).y, 100);
}

}  // namespace
