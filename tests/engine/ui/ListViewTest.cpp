/*
 * Checks how a list places, resizes, selects and adopts its items against positions worked out by
 * hand. The layout tests use a list on its own and read its numbers straight away; the touch tests
 * hang it in a harness scene, where queued script lines reach it frame by frame. Y grows upwards,
 * so the first item of a vertical list has the greatest y, and a list showing its top has an inner
 * container y of view height minus inner height.
 */
#include "engine/ui/ListView.h"

#include <gtest/gtest.h>

#include "UiHarness.h"

namespace {
using engine::Gravity;
using engine::ListView;
using engine::Vec2;
using engine::Widget;

std::shared_ptr<Widget> item(float w, float h) {
  auto i = Widget::create();
  i->setContentSize({w, h});
  i->setTouchEnabled(true);
  return i;
}

// Vertical: 40 + 5 + 20 + 5 + 30 fills the 100 exactly, and the centres count down from the top:
// 100 - 20 = 80, 55 - 10 = 45, 30 - 15 = 15. Horizontal: the widths and gaps add up to 150, so the
// inner container outgrows the view.
TEST(ListView, ItemsFollowOneAnotherWithTheGapAndGravity) {
  struct Case {
    ListView::Direction direction;
    Gravity gravity;
    engine::Size inner;
    std::vector<Vec2> positions;
  };
  // Items 60 x 40, 30 x 20 and 50 x 30 (anchor centre), a gap of 5, in a 100 x 100 view.
  const Case cases[] = {
      {ListView::Direction::Vertical, Gravity::CenterHorizontal, {100, 100}, {{50, 80}, {50, 45}, {50, 15}}},
      {ListView::Direction::Vertical, Gravity::Left, {100, 100}, {{30, 80}, {15, 45}, {25, 15}}},
      {ListView::Direction::Vertical, Gravity::Right, {100, 100}, {{70, 80}, {85, 45}, {75, 15}}},
      {ListView::Direction::Horizontal, Gravity::CenterVertical, {150, 100}, {{30, 50}, {80, 50}, {125, 50}}},
      {ListView::Direction::Horizontal, Gravity::Bottom, {150, 100}, {{30, 20}, {80, 10}, {125, 15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.gravity));
    auto list = ListView::create(c.direction);
    list->setContentSize({100, 100});
    list->setItemsMargin(5);
    list->setItemGravity(c.gravity);
    list->pushBackItem(item(60, 40));
    list->pushBackItem(item(30, 20));
    list->pushBackItem(item(50, 30));
    list->doLayout();
    EXPECT_EQ(list->innerContainerSize(), c.inner);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(list->item(i)->position(), c.positions[i]) << i;
  }
}

TEST(ListView, GrowsWithItsItemsAndLaysOutAgainOnRemoval) {
  auto list = ListView::create();
  list->setContentSize({100, 100});
  list->setItemGravity(Gravity::CenterHorizontal);
  for (int i = 0; i < 5; ++i) list->pushBackItem(item(80, 40));
  EXPECT_EQ(list->innerContainerSize(), (engine::Size{100, 200}));
  EXPECT_FLOAT_EQ(list->innerContainerPosition().y, -100) << "the first item shows at the top";
  Widget* third = list->item(2);
  list->removeItem(1);
  EXPECT_EQ(list->items().size(), 4u);
  EXPECT_EQ(list->item(1), third);
  // Four items of 40 leave 160; the second one's top is at 120, so its centre is at 100.
  EXPECT_EQ(third->position(), (Vec2{50, 100}));
  list->insertItem(item(80, 10), 0);
  EXPECT_EQ(list->indexOf(third), 2);
  list->removeAllItems();
  // An empty list falls back to the view's size, not to zero.
  EXPECT_EQ(list->innerContainerSize(), (engine::Size{100, 100}));
}

TEST(ListView, ATapSelectsAnItemAndADragDoesNot) {
  // Selection has to work both when the item under the finger takes touches and when it lets them
  // through to the list.
  for (bool itemsTakeTouches : {true, false}) {
    SCOPED_TRACE(itemsTakeTouches);
    ui_test::UiHarness ui;
    auto list = ListView::create();
    list->setContentSize({100, 100});
    list->setPosition(70, 100);
    list->setItemGravity(Gravity::CenterHorizontal);
    // Without inertia the content stays exactly where the finger left it, so the final offset can
    // be compared.
    list->setInertiaEnabled(false);
    for (int i = 0; i < 4; ++i) {
      list->pushBackItem(item(100, 50));
      list->item(i)->setTouchEnabled(itemsTakeTouches);
    }
    ui.scene->addChild(list);
    std::vector<int> selected;
    list->setSelectCallback([&](ListView&, int index) { selected.push_back(index); });
    ui.frames(1);
    ui.tap(120, 170);  // the first item: world y 150..200
    ui.tap(120, 120);  // the second
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));
    EXPECT_EQ(list->selectedIndex(), 1);
    ui.input("0 down 0 120 120\n1 move 0 120 140\n2 move 0 120 160\n3 up 0 120 160\n");
    ui.frames(5);
    EXPECT_EQ(selected.size(), 2u);
    // The finger rose 40 in two moves, which takes the offset from -100 to -60.
    EXPECT_FLOAT_EQ(list->innerContainerPosition().y, -60);
  }
}

TEST(ListView, APullPastTheEndLastsWhileTheFingerHolds) {
  ui_test::UiHarness ui;
  auto list = ListView::create();
  list->setContentSize({100, 100});
  list->setPosition(70, 100);
  list->setBounceEnabled(true);
  for (int i = 0; i < 4; ++i) list->pushBackItem(item(100, 50));
  ui.scene->addChild(list);
  // No up line yet: the finger stays down through the idle frames that follow, and the content
  // must not spring back meanwhile.
  ui.input("0 down 0 120 190\n1 move 0 120 170\n2 move 0 120 150\n");
  ui.frames(10);
  EXPECT_FLOAT_EQ(list->innerContainerPosition().y, -100 - 20 - 10) << "held past the top end";
  ui.input("0 up 0 120 150\n");
  ui.frames(30);
  EXPECT_FLOAT_EQ(list->innerContainerPosition().y, -100);
}

TEST(ListView, WidgetsAddedWithAddChildBecomeItems) {
  auto list = ListView::create();
  list->setContentSize({100, 100});
  list->pushBackItem(item(80, 40));
  list->addChild(item(80, 40));
  list->addChild(item(80, 40));
  list->doLayout();
  ASSERT_EQ(list->items().size(), 3u);
  EXPECT_EQ(list->innerContainerSize(), (engine::Size{100, 120}));
  EXPECT_FLOAT_EQ(list->item(2)->position().y, 20);
  // A second layout must not take the added children in again.
  list->doLayout();
  EXPECT_EQ(list->items().size(), 3u);
}

}  // namespace
