// Nine-slice pictures keep their corners and edges at their own size; the
// same picture stretched whole widens them. Checked on the drawn pixels, for
// plain and rotated sheet frames, through each widget that draws one.
#include <gtest/gtest.h>

#include "UiHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

namespace {
using engine::Color4B;
using ui_test::UiHarness;

enum class Kind { Button, ImageView, LayoutBackground };

std::shared_ptr<engine::Widget> make(Kind kind, const engine::SpriteFramePtr& frame, bool nineSlice) {
  switch (kind) {
    case Kind::Button: {
      auto b = engine::Button::createWithFrames(frame);
      b->setNineSliceEnabled(nineSlice);
      b->setAnchorPoint({0, 0});
      return b;
    }
    case Kind::ImageView: {
      auto v = engine::ImageView::createWithFrame(frame);
      v->setNineSliceEnabled(nineSlice);
      v->setAnchorPoint({0, 0});
      return v;
    }
    case Kind::LayoutBackground: {
      auto l = engine::Layout::create();
      l->setBackgroundFrame(frame, nineSlice);
      return l;
    }
  }
  return nullptr;
}

TEST(NineSlice, CornersAndEdgesKeepTheirSize) {
  for (Kind kind : {Kind::Button, Kind::ImageView, Kind::LayoutBackground}) {
    for (bool rotated : {false, true}) {
      for (bool nineSlice : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << " rotated " << rotated
                                          << " nine-slice " << nineSlice);
        UiHarness ui;
        // 12 x 12, 4-pixel border; drawn 60 x 30 at (20, 20).
        auto frame = ui_test::borderedFrame("test/nine.png", 12, 12, 4, rotated);
        auto w = make(kind, frame, nineSlice);
        w->setContentSize({60, 30});
        w->setPosition(20, 20);
        ui.scene->addChild(w);
        ui.frames(1);
        struct Probe {
          int x, y;
          Color4B nine, stretched;
        };
        const Probe probes[] = {
            {22, 35, ui_test::kRed, ui_test::kRed},      // left edge
            {30, 35, ui_test::kBlue, ui_test::kRed},     // 10 in: past a 4-wide edge, inside a 20-wide one
            {50, 35, ui_test::kBlue, ui_test::kBlue},    // centre
            {77, 35, ui_test::kGreen, ui_test::kGreen},  // right edge
            {70, 35, ui_test::kBlue, ui_test::kGreen},
            {50, 48, ui_test::kYellow, ui_test::kYellow},  // top edge
            {50, 45, ui_test::kBlue, ui_test::kYellow},    // 5 down: the stretched top is 10 tall
            {50, 21, ui_test::kWhite, ui_test::kWhite},    // bottom edge
            {19, 35, ui_test::kBlack, ui_test::kBlack},    // outside
        };
        for (const Probe& p : probes) {
          const Color4B got = ui.pixel(p.x, p.y);
          const Color4B want = nineSlice ? p.nine : p.stretched;
          EXPECT_TRUE(ui_test::sameColour(got, want)) << "at " << p.x << "," << p.y << " got " << int(got.r)
                                                      << "," << int(got.g) << "," << int(got.b);
        }
      }
    }
  }
}

TEST(NineSlice, ButtonsShowThePressedFrameWhileHeldAndTakeTheirTint) {
  UiHarness ui;
  auto normal = ui_test::borderedFrame("test/normal.png", 12, 12, 4);
  auto pressed = ui_test::borderedFrame("test/pressed.png", 12, 12, 6);  // all border: no blue centre
  auto b = engine::Button::createWithFrames(normal, pressed);
  b->setNineSliceEnabled(true);
  b->setContentSize({60, 30});
  b->setPosition(50, 35);
  ui.scene->addChild(b);
  ui.frames(1);
  EXPECT_TRUE(ui_test::sameColour(ui.pixel(50, 35), ui_test::kBlue));
  ui.input("0 down 0 50 35\n");
  ui.frames(1);
  EXPECT_FALSE(ui_test::sameColour(ui.pixel(50, 35), ui_test::kBlue)) << "the pressed frame shows";
  ui.input("0 up 0 50 35\n");
  ui.frames(1);
  EXPECT_TRUE(ui_test::sameColour(ui.pixel(50, 35), ui_test::kBlue));
  // Tinted (255, 186, 0): the white bottom edge takes the tint.
  b->setColor({255, 186, 0});
  ui.frames(1);
  EXPECT_TRUE(ui_test::sameColour(ui.pixel(50, 21), (Color4B{255, 186, 0, 255})));
  b->setOpacity(0);
  ui.frames(1);
  EXPECT_TRUE(ui_test::sameColour(ui.pixel(50, 35), ui_test::kBlack));
}

}  // namespace
