// Sprites through the blitter and through triangles, tint, flips, blending,
// clip rectangles and the two-scene sweep of a transition.
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <filesystem>

#include "RenderFixture.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/DrawNode.h"
#include "engine/render/RenderPainter.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace engine::test {
namespace {

// Draws small scenes and checks the pixels that come out and, in many tests, the renderer's counts
// of blits, fills, geometry calls and triangles, which tell how the picture was made. Those tests
// call resetStats() before the frame they measure, so that earlier drawing does not count. A frame
// comes from paint(), from a RenderPainter, or from beginFrame(), visit() and endFrame() called in
// that order, with clip rectangles pushed and popped in between. Tests with a table of cases build
// fresh nodes for each row and put its name in the failure trace.
class RendererTest : public RenderFixture {};

// One row of the tint table. blitter tells which path must have drawn the sprite: true for exactly
// one blit and no geometry call, false for the reverse.
struct TintCase {
  const char* name;
  float rotation;
  float scale;
  Color3B tint;
  std::uint8_t opacity;
  SDL_Color expected;
  bool blitter;
};

// Each channel is texture x tint / 255: 200 x 128 / 255 is about 100. Opacity 128 over the black
// background gives the same 100 by blending. Scaling keeps the sprite on the blitter; the turn by
// 30 degrees sends it through triangles.
TEST_F(RendererTest, TintedSpriteShowsTextureTimesColour) {
  const TintCase cases[] = {
      {"plain", 0, 1, {255, 255, 255}, 255, {200, 200, 200, 255}, true},
      {"tinted", 0, 1, {255, 128, 0}, 255, {200, 100, 0, 255}, true},
      {"half opacity", 0, 1, {255, 255, 255}, 128, {100, 100, 100, 255}, true},
      {"scaled and tinted", 0, 2, {0, 255, 255}, 255, {0, 200, 200, 255}, true},
      {"rotated and tinted", 30, 1, {255, 128, 0}, 255, {200, 100, 0, 255}, false},
  };
  for (const TintCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto sprite = Sprite::createWithTexture(solidTexture(16, 16, {200, 200, 200, 255}));
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(32, 32);
    sprite->setRotation(c.rotation);
    sprite->setScale(c.scale);
    sprite->setColor(c.tint);
    sprite->setOpacity(c.opacity);
    renderer_->resetStats();
    paint(*sprite);
    EXPECT_TRUE(near(at(32, 32), c.expected));
    // Even at scale 2 the sprite covers only 16 to 48 on both axes, so this corner must stay
    // black.
    EXPECT_TRUE(near(at(2, 2), kBlack));
    EXPECT_EQ(renderer_->stats().blits, c.blitter ? 1 : 0);
    EXPECT_EQ(renderer_->stats().geometryCalls, c.blitter ? 0 : 1);
  }
}

// One row of the flip table. The last three fields are the colours expected in the output after
// all mirroring and turning, not those of the source picture.
struct FlipCase {
  const char* name;
  bool flipX, flipY;
  float scaleX, scaleY;  // a negative parent scale mirrors as well
  float rotation;
  SDL_Color topLeft, topRight, bottomLeft;
};

// The flip comes before the turn, and a positive rotation is clockwise. Flipping x gives green,
// red above white, blue; a quarter turn then brings the bottom-left white to the top left, the
// green to the top right and the blue to the bottom left.
TEST_F(RendererTest, FlippedSpriteIsMirrored) {
  // 2 x 2 picture: red top-left, green top-right, blue bottom-left, white bottom-right.
  const FlipCase cases[] = {
      {"as is", false, false, 1, 1, 0, kRed, kGreen, kBlue},
      {"flip x", true, false, 1, 1, 0, kGreen, kRed, kWhite},
      {"flip y", false, true, 1, 1, 0, kBlue, kWhite, kRed},
      {"flip both", true, true, 1, 1, 0, kWhite, kBlue, kGreen},
      {"parent scale -1 x", false, false, -1, 1, 0, kGreen, kRed, kWhite},
      {"parent scale -1 y", false, false, 1, -1, 0, kBlue, kWhite, kRed},
      {"flip x and a quarter turn", true, false, 1, 1, 90, kWhite, kGreen, kBlue},
      {"half turn", false, false, 1, 1, 180, kWhite, kBlue, kGreen},
  };
  for (const FlipCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = std::make_shared<Node>();
    parent->setPosition(32, 32);
    parent->setScale(c.scaleX, c.scaleY);
    auto sprite = Sprite::createWithTexture(textureFromRows({{kRed, kGreen}, {kBlue, kWhite}}));
    // Enlarged ten times with linear filtering, neighbouring colours would run into each other and
    // miss the tolerance of near(). Nearest keeps four flat blocks.
    sprite->texture()->setFilter(TextureFilter::Nearest);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setScale(10);
    sprite->setRotation(c.rotation);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    parent->addChild(sprite);
    paint(*parent);
    // The picture is 20 x 20 around (32, 32), from 22 to 42, so 27 and 37 fall in the middle of
    // its quarters. With y up, 37 is the upper row.
    EXPECT_TRUE(near(at(27, 37), c.topLeft));
    EXPECT_TRUE(near(at(37, 37), c.topRight));
    EXPECT_TRUE(near(at(27, 27), c.bottomLeft));
  }
}

TEST_F(RendererTest, AdditiveBlendingAddsToWhatIsBelow) {
  auto root = ColorLayer::create({100, 0, 0, 255}, {64, 64});
  auto sprite = Sprite::createWithTexture(solidTexture(8, 8, {100, 50, 0, 255}));
  sprite->setBlendMode(BlendMode::Additive);
  sprite->setPosition(10, 10);
  root->addChild(sprite);
  paint(*root);
  // Red adds up to 100 + 100 = 200 and green to 0 + 50 = 50, although the sprite is opaque and
  // would otherwise replace the layer.
  EXPECT_TRUE(near(at(14, 14), {200, 50, 0, 255}));
  EXPECT_TRUE(near(at(40, 40), {100, 0, 0, 255}));
}

TEST_F(RendererTest, DrawOrderIsLocalOrderThenInsertion) {
  auto root = std::make_shared<Node>();
  auto a = ColorLayer::create({255, 0, 0, 255}, {20, 20});
  auto b = ColorLayer::create({0, 255, 0, 255}, {20, 20});
  auto c = ColorLayer::create({0, 0, 255, 255}, {20, 20});
  root->addChild(a, 5);
  root->addChild(b, 5);   // same order, added later: above a
  root->addChild(c, -1);  // below both
  paint(*root);
  // The three layers cover the same square, so only the one drawn last shows. Plain insertion
  // order would give blue.
  EXPECT_TRUE(near(at(10, 10), kGreen));
}

TEST_F(RendererTest, OpacityCascadesFromParentsThatPassItOn) {
  for (bool cascade : {true, false}) {
    SCOPED_TRACE(cascade ? "cascading" : "not cascading");
    auto parent = std::make_shared<Node>();
    parent->setCascadeOpacity(cascade);
    parent->setOpacity(128);
    auto sprite = Sprite::createWithTexture(solidTexture(16, 16, kWhite));
    sprite->setPosition(8, 8);
    parent->addChild(sprite);
    paint(*parent);
    // White at opacity 128 over black is 128. Without the cascade the parent's opacity stops at
    // the parent, and the sprite keeps its full white.
    EXPECT_TRUE(near(at(16, 16), cascade ? SDL_Color{128, 128, 128, 255} : kWhite));
  }
}

TEST_F(RendererTest, ClipRectanglesNestAndIntersect) {
  auto layer = ColorLayer::create({255, 255, 255, 255}, {64, 64});
  renderer_->beginFrame({64, 64});
  renderer_->pushClipRect({10, 10, 30, 30});
  // The outer clip spans 10 to 40 on both axes, and this one 20 to 84 across and 0 to 64 up. What
  // remains is their overlap, 20 to 40 by 10 to 40: a nested clip can narrow the area but not
  // widen it.
  renderer_->pushClipRect({20, 0, 64, 64});
  layer->visit(*renderer_, Affine::identity(), 1.0f);
  renderer_->popClipRect();
  renderer_->popClipRect();
  renderer_->endFrame();
  EXPECT_TRUE(near(at(25, 25), kWhite));
  EXPECT_TRUE(near(at(15, 25), kBlack));  // outside the inner clip
  EXPECT_TRUE(near(at(45, 25), kBlack));  // outside the outer clip
}

TEST_F(RendererTest, ManyQuadsOfOneTextureBecomeOneGeometryCall) {
  auto root = std::make_shared<Node>();
  auto texture = solidTexture(4, 4, kWhite);
  for (int i = 0; i < 20; ++i) {
    auto s = Sprite::createWithTexture(texture);
    s->setPosition(static_cast<float>(i * 3), 20);
    // The turn takes the sprites off the blitter, as only triangles can be gathered into one call.
    s->setRotation(45);
    root->addChild(s);
  }
  renderer_->resetStats();
  paint(*root);
  EXPECT_EQ(renderer_->stats().geometryCalls, 1);
  // Two triangles for each of the 20 quads, so none was lost in the batching.
  EXPECT_EQ(renderer_->stats().triangles, 40);
}

// What lies wholly beside the view or its clip rectangle reaches SDL as
// nothing at all; what touches it is drawn as before, up to its edge.
struct BesideCase {
  const char* name;
  float x, y;        // the sprite's bottom-left corner (16 x 16)
  float rotation;    // about that corner
  bool clipped;      // drawn inside a clip of the view's left half
  // What must reach SDL: an upright sprite counts as one blit, a turned one as two triangles, and
  // 0 in both means it was dropped.
  int blits, triangles;
  int seenX, seenY;  // a pixel it covers (-1: none to look at)
};

// The limits follow from the 16-pixel side: at x = -20 the sprite ends at -4 and is dropped, at
// -10 it ends at 6 and is drawn. At -15.5 it reaches only 0.5 into the view, which still counts as
// touching; no pixel is checked there.
TEST_F(RendererTest, WhatLiesBesideTheViewIsNotSentToSdl) {
  const BesideCase cases[] = {
      {"inside", 20, 20, 0, false, 1, 0, 25, 25},
      {"left of the view", -20, 20, 0, false, 0, 0, -1, -1},
      {"over the left edge", -10, 20, 0, false, 1, 0, 2, 25},
      {"a fraction over the edge", -15.5f, 20, 0, false, 1, 0, -1, -1},
      {"above the view", 20, 70, 0, false, 0, 0, -1, -1},
      {"below the view, turned a quarter", 20, -20, 90, false, 0, 0, -1, -1},
      {"turned, beside the view", 80, 20, 30, false, 0, 0, -1, -1},
      {"turned, over the right edge", 58, 20, 30, false, 0, 2, 62, 24},
      {"inside the view, beside the clip", 40, 20, 0, true, 0, 0, -1, -1},
      {"turned, beside the clip", 40, 20, 30, true, 0, 0, -1, -1},
      {"over the clip's edge", 25, 20, 0, true, 1, 0, 30, 25},
  };
  auto texture = solidTexture(16, 16, kWhite);
  for (const BesideCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(c.x, c.y);
    sprite->setRotation(c.rotation);
    renderer_->resetStats();
    renderer_->beginFrame({64, 64});
    // Pushed after beginFrame() and popped before endFrame(), so the clip belongs to this one
    // frame and the next case starts without it.
    if (c.clipped) renderer_->pushClipRect({0, 0, 32, 64});
    sprite->visit(*renderer_, Affine::identity(), 1.0f);
    if (c.clipped) renderer_->popClipRect();
    renderer_->endFrame();
    EXPECT_EQ(renderer_->stats().blits, c.blits);
    EXPECT_EQ(renderer_->stats().triangles, c.triangles);
    if (c.seenX >= 0) {
      EXPECT_TRUE(near(at(c.seenX, c.seenY), kWhite));
    }
    if (c.clipped) {
      // Just right of the clip's edge at x = 32. The last case spans 25 to 41 and would light this
      // pixel if the clip did not cut it.
      EXPECT_TRUE(near(at(34, 25), kBlack));
    }
  }
}

TEST_F(RendererTest, ShapesAndFillsBesideTheViewAreDropped) {
  auto root = std::make_shared<Node>();
  auto left = DrawNode::create();
  // This triangle lies wholly at negative x, and the circle below reaches down only to y = 100 -
  // 10 = 90, above the view's 64. The third shape runs from x = 50 to 80 and crosses the edge.
  left->drawTriangle({-30, 10}, {-5, 10}, {-10, 40}, {1, 0, 0, 1});
  auto above = DrawNode::create();
  above->drawCircle({32, 100}, 10, 12, {0, 1, 0, 1});
  auto overTheEdge = DrawNode::create();
  overTheEdge->drawTriangle({50, 10}, {80, 10}, {70, 30}, {0, 0, 1, 1});
  for (const auto& shape : {left, above, overTheEdge}) root->addChild(shape);
  renderer_->resetStats();
  paint(*root);
  EXPECT_TRUE(near(at(60, 12), kBlue));
  EXPECT_TRUE(near(at(2, 12), kBlack));
  // Only the last shape's triangle went to SDL.
  EXPECT_EQ(renderer_->stats().triangles, 1);

  auto beside = ColorLayer::create({255, 255, 255, 255}, {20, 20});
  // From 70 to 90 the layer misses the view. Moved to 50 it ends at 70, overlaps the last 14
  // columns and costs one fill.
  beside->setPosition(70, 10);
  renderer_->resetStats();
  paint(*beside);
  EXPECT_EQ(renderer_->stats().fills, 0);
  beside->setPosition(50, 10);
  renderer_->resetStats();
  paint(*beside);
  EXPECT_EQ(renderer_->stats().fills, 1);
  EXPECT_TRUE(near(at(60, 15), kWhite));
}

// A software window keeps its pixels from frame to frame: its bars are
// cleared when they may have changed, and stay black in between.
TEST(RendererWindowTest, BarsOfASoftwareWindowAreClearedWhenTheyMayHaveChanged) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("bars", 0, 0, 100, 60, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(sdl, nullptr) << SDL_GetError();
  {
    // The inner scope ends the Renderer's life before the SDL renderer it draws with is destroyed.
    Renderer renderer(sdl);
    auto view = ColorLayer::create({255, 255, 255, 255}, {30, 60});
    auto frame = [&] {
      renderer.resetStats();
      // At scale 1 the view takes 30 of the window's 100 columns and leaves bars of 35 on each
      // side. The last argument says the scene covers the view, so only the bars may need
      // clearing.
      renderer.beginFrame({30, 60}, nullptr, true);  // the view: 30 x 60 in the middle, bars beside it
      view->visit(renderer, Affine::identity(), 1.0f);
      renderer.endFrame();
      return renderer.stats().fills - 1;  // the view is one fill itself
    };
    auto pixel = [&](int x, int y) {
      Uint32 p = 0;
      // Raw values are compared only with each other: the two bars must match and differ from the
      // view, whatever the byte order.
      const SDL_Rect one{x, y, 1, 1};
      SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &p, 4);
      return p;
    };
    // Left and right, and a pixel's strip along the top and the bottom.
    EXPECT_EQ(frame(), 4);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(pixel(5, 30), pixel(95, 30));
    EXPECT_NE(pixel(5, 30), pixel(50, 30));
    renderer.forgetBars();  // as the window's events do
    EXPECT_EQ(frame(), 4);
    EXPECT_EQ(frame(), 0);
    // At 120 wide the bars grow to 45 each, so the remembered ones no longer fit. Pumping events
    // lets SDL take in the new size before the next frame.
    SDL_SetWindowSize(window, 120, 60);
    SDL_PumpEvents();
    EXPECT_EQ(frame(), 4);  // another size: other bars
    // A frame that is not covered clears everything, and the bars stay known.
    renderer.resetStats();
    renderer.beginFrame({30, 60});
    renderer.endFrame();
    EXPECT_EQ(frame(), 0);
  }
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Surfaces in memory (headless, screenshots) have no window: cleared every frame.
TEST_F(RendererTest, BarsOfASurfaceAreClearedEveryFrame) {
  // Replaces the fixture's 64 x 64 output with one wide enough to have bars.
  open(100, 60);
  auto view = ColorLayer::create({255, 255, 255, 255}, {30, 60});
  // The second round is the one that matters: a window would need no bar fills by then, but here
  // the count must not drop.
  for (int i = 0; i < 2; ++i) {
    renderer_->resetStats();
    renderer_->beginFrame({30, 60}, nullptr, true);
    view->visit(*renderer_, Affine::identity(), 1.0f);
    renderer_->endFrame();
    EXPECT_EQ(renderer_->stats().fills, 5);  // the four bars and the view
  }
}

TEST_F(RendererTest, TransitionShowsNewSceneOnTheLeftOfTheSweep) {
  open(240, 350);
  RenderPainter painter(sdl_);
  auto incoming = ColorLayer::create({255, 0, 0, 255}, {240, 350});
  auto outgoing = ColorLayer::create({0, 0, 255, 255}, {240, 350});
  for (float t : {0.0f, 0.25f, 0.5f, 0.9f}) {
    SCOPED_TRACE(t);
    // The fields are the incoming scene, the outgoing one, the progress from 0 to 1 and the design
    // size. The frame holds plain pointers, so both layers must outlive the call.
    painter.paintFrame({incoming.get(), outgoing.get(), t, {240, 350}});
    const int edge = static_cast<int>(240 * t);
    // At t = 0 the edge is 0 and edge - 2 would lie outside the output, so there is no incoming
    // part to look at. At 0.25 the edge is 240 x 0.25 = 60, with red checked at 58 and blue at 61.
    if (edge > 1) {
      EXPECT_TRUE(near(at(edge - 2, 100), kRed));
    }
    EXPECT_TRUE(near(at(edge + 1, 100), kBlue));
    EXPECT_TRUE(near(at(239, 300), kBlue));
  }
  // With no outgoing scene the incoming one fills the frame, up to the last column that was still
  // blue at 0.9.
  painter.paintFrame({incoming.get(), nullptr, 1.0f, {240, 350}});
  EXPECT_TRUE(near(at(239, 300), kRed));
}

TEST_F(RendererTest, DesignAreaIsLetterboxedInAWiderOutput) {
  open(120, 50);  // design 60 x 50 fits at scale 1 with 30-pixel bars
  auto layer = ColorLayer::create({255, 255, 255, 255}, {60, 50});
  renderer_->beginFrame({60, 50});
  layer->visit(*renderer_, Affine::identity(), 1.0f);
  renderer_->endFrame();
  // These x values count output pixels with the bars included: the design area runs from 30 to 90,
  // so 10 and 110 lie in the bars.
  EXPECT_TRUE(near(at(10, 25), kBlack));
  EXPECT_TRUE(near(at(60, 25), kWhite));
  EXPECT_TRUE(near(at(110, 25), kBlack));
}

TEST_F(RendererTest, ScreenshotOfTheDesignViewOrTheWholeOutput) {
  open(160, 100);  // design 60 x 50 shown at scale 2, 20-pixel bars left and right
  auto layer = ColorLayer::create({255, 0, 0, 255}, {60, 25});  // the lower half red
  renderer_->beginFrame({60, 50});
  layer->visit(*renderer_, Affine::identity(), 1.0f);
  renderer_->endFrame();

  Screenshot::Image design, window;
  // With true the capture is the design area at its own 60 x 50, without bars; with false it is
  // the full output as shown, 160 x 100.
  ASSERT_TRUE(Screenshot::capture(*renderer_, true, design, nullptr));
  ASSERT_TRUE(Screenshot::capture(*renderer_, false, window, nullptr));
  EXPECT_EQ(design.width, 60);
  EXPECT_EQ(design.height, 50);
  EXPECT_EQ(window.width, 160);
  EXPECT_EQ(window.height, 100);
  // Reads the red byte of a pixel. Image rows run from the top down, unlike at(), so y = 49 is the
  // bottom row of the design picture.
  auto px = [](const Screenshot::Image& im, int x, int y) { return im.rgba[(y * im.width + x) * 4]; };
  EXPECT_EQ(px(design, 0, 49), 255);  // bottom-left red
  EXPECT_EQ(px(design, 0, 0), 0);     // top black
  EXPECT_EQ(px(window, 0, 99), 0);    // a bar
  // The bars end at x = 20, so column 60 of the bottom row is inside the picture, in its red half.
  EXPECT_EQ(px(window, 60, 99), 255);

  const auto file = std::filesystem::temp_directory_path() / "morvalen-render-shot.png";
  std::string error;
  ASSERT_TRUE(Screenshot::save(*renderer_, file, true, &error)) << error;
  // Loading the file again shows that it is a readable picture of the design size; the surface
  // belongs to the test, which frees it.
  SDL_Surface* back = IMG_Load(file.string().c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 60);
  EXPECT_EQ(back->h, 50);
  SDL_FreeSurface(back);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine::test
