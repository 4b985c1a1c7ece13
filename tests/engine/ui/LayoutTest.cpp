/*
 * Checks where a Layout puts its children, when it does so again, and how it draws its background.
 * The two table tests build a layout from Child rows, call doLayout directly and compare
 * positions, with no stage involved. The other two put a layout in a harness scene and let frames
 * or a tap trigger the work. Positions count from the layout's bottom left corner, so a column
 * filled from the top has falling y values.
 */
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include "UiHarness.h"
#include "engine/ui/Button.h"

namespace {
using engine::Gravity;
using engine::Layout;
using engine::Margin;
using engine::Size;
using engine::Vec2;
using engine::Widget;

struct Child {
  Size size;
  Vec2 anchor;
  // In the order left, top, right, bottom.
  Margin margin;
  Gravity gravity;
  float scale;
  // Where the anchor point lands, so a child of the same size and margins has other numbers under
  // another anchor.
  Vec2 expected;  // position in the layout
};

// Appends the widgets to `made` in the order of the rows, so index i means the same child in both
// lists. The caller still has to run the layout.
std::shared_ptr<Layout> build(Layout::Type type, Size area, const std::vector<Child>& children,
                              std::vector<std::shared_ptr<Widget>>& made) {
  auto layout = Layout::create(type);
  layout->setContentSize(area);
  for (const Child& c : children) {
    auto w = Widget::create();
    w->setContentSize(c.size);
    w->setAnchorPoint(c.anchor);
    w->setScale(c.scale);
    w->setLayoutParameter({c.margin, c.gravity});
    layout->addChild(w);
    made.push_back(w);
  }
  return layout;
}

TEST(Layout, VerticalChildrenLandWhereTheirMarginsAndGravityPutThem) {
  // A 200 x 300 column, filled from the top.
  const std::vector<Child> children = {
      {{50, 20}, {0.5f, 0.5f}, {0, 10, 0, 0}, Gravity::CenterHorizontal, 1, {100, 280}},
      {{40, 30}, {0, 0}, {5, 6, 0, 4}, Gravity::Left, 1, {5, 234}},
      {{60, 10}, {1, 1}, {0, 2, 7, 0}, Gravity::Right, 1, {193, 228}},
      {{10, 10}, {0.5f, 0.5f}, {0, 3, 0, 0}, Gravity::CenterHorizontal, 2, {100, 205}},  // laid out at its
                                                                                         // scaled size
      {{20, 20}, {0, 0}, {8, 0, 0, 0}, Gravity::None, 1, {8, 175}},
      {{20, 20}, {0.5f, 0.5f}, {10, 0, 0, 0}, Gravity::CenterHorizontal, 1, {110, 165}},  // margins shift it
  };
  std::vector<std::shared_ptr<Widget>> made;
  auto layout = build(Layout::Type::Vertical, {200, 300}, children, made);
  // Each child starts below the previous one's bottom margin. The second row starts at 270: 270 -
  // 6 - 30 puts its bottom left anchor at 234, and its bottom margin of 4 moves the next start to
  // 230. The fourth is 20 high once scaled, so from 218 it is centred at 218 - 3 - 10 = 205.
  layout->doLayout();
  for (std::size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(made[i]->position().x, children[i].expected.x);
    EXPECT_FLOAT_EQ(made[i]->position().y, children[i].expected.y);
  }
}

TEST(Layout, HorizontalChildrenLandWhereTheirMarginsAndGravityPutThem) {
  // A 300 x 40 row, filled from the left.
  const std::vector<Child> children = {
      {{50, 20}, {0.5f, 0.5f}, {0, 0, 0, 0}, Gravity::CenterVertical, 1, {25, 20}},
      {{30, 10}, {0, 0}, {5, 3, 2, 0}, Gravity::Top, 1, {55, 27}},
      {{20, 10}, {0, 0}, {0, 0, 0, 4}, Gravity::Bottom, 1, {87, 4}},
      {{20, 10}, {1, 1}, {3, 0, 0, 0}, Gravity::None, 1, {130, 40}},
      {{10, 5}, {0, 0}, {0, 0, 0, 0}, Gravity::CenterVertical, 2, {130, 15}},
  };
  std::vector<std::shared_ptr<Widget>> made;
  auto layout = build(Layout::Type::Horizontal, {300, 40}, children, made);
  // Here x advances by left margin, scaled width and right margin: the second child sits at 50 + 5
  // = 55 and the third at 55 + 30 + 2 = 87. Without gravity a child goes to the top, so the
  // fourth, anchored at its top right, has y 40.
  layout->doLayout();
  for (std::size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(made[i]->position().x, children[i].expected.x);
    EXPECT_FLOAT_EQ(made[i]->position().y, children[i].expected.y);
  }
}

TEST(Layout, LaysOutAgainWhenAChildChangesAndLeavesOtherNodesAlone) {
  ui_test::UiHarness ui;
  auto column = Layout::create(Layout::Type::Vertical);
  column->setContentSize({100, 200});
  column->setPosition(20, 50);
  ui.scene->addChild(column);
  auto first = Widget::create();
  first->setContentSize({100, 40});
  first->setAnchorPoint({0, 0});
  auto second = engine::Button::createWithFrames(ui_test::borderedFrame("test/box.png", 12, 12, 4));
  second->setContentSize({60, 20});
  second->setLayoutParameter({{0, 10, 0, 0}, Gravity::CenterHorizontal});
  // A plain node is no widget: it keeps its position and takes no room in the column, although it
  // is added between the two widgets.
  auto plain = std::make_shared<engine::Node>();
  plain->setPosition(3, 4);
  column->addChild(first);
  column->addChild(plain);
  column->addChild(second);
  int clicks = 0;
  second->setClickCallback([&](Widget&) { ++clicks; });
  ui.frames(1);
  // 200 - 40 for the first child, - 10 margin, - 10 for half the button's height gives 140.
  EXPECT_EQ(second->position(), (Vec2{50, 140}));
  EXPECT_EQ(plain->position(), (Vec2{3, 4}));
  // Taller first child: the button moves down; a tap finds it there at once.
  first->setContentSize({100, 70});
  // The column's position {20, 50} plus the button's new place {50, 110}. The button used to cover
  // y 180 to 200 in the scene, so a tap at 160 would miss it without a new layout.
  ui.tap(70, 50 + 110);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(second->position(), (Vec2{50, 110}));
}

TEST(Layout, DrawsItsBackgroundColourUnderItsChildren) {
  ui_test::UiHarness ui;
  auto panel = Layout::create(Layout::Type::Vertical);
  panel->setContentSize({100, 100});
  panel->setPosition(20, 20);
  panel->setBackgroundColor({0, 255, 0}, 255);
  auto child = engine::Button::createWithFrames(ui_test::borderedFrame("test/box.png", 12, 12, 4));
  child->setNineSliceEnabled(true);
  child->setContentSize({40, 40});
  // Puts the child's centre at {50, 70} in the panel, which is {70, 90} in the scene, the pixel
  // read below.
  child->setLayoutParameter({{0, 10, 0, 0}, Gravity::CenterHorizontal});
  panel->addChild(child);
  ui.scene->addChild(panel);
  ui.frames(1);
  EXPECT_TRUE(ui_test::sameColour(ui.pixel(25, 25), ui_test::kGreen));
  EXPECT_TRUE(ui_test::sameColour(ui.pixel(70, 90), ui_test::kBlue))
      << "the child's centre, above the background";
  EXPECT_TRUE(ui_test::sameColour(ui.pixel(10, 10), ui_test::kBlack));
  // Half opacity blends with the black behind.
  panel->setOpacity(128);
  ui.frames(1);
  // 255 * 128 / 255 = 128, and the black behind adds nothing; the margin of 3 allows for rounding.
  EXPECT_NEAR(ui.pixel(25, 25).g, 128, 3);
}

}  // namespace
