// A window many times the design size: the painter draws the design area once
// at its own size and scales it up in one copy. Every design pixel must come
// out as a whole-number block of window pixels, letterboxing included.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/render/ColorLayer.h"
#include "engine/render/RenderPainter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

SDL_Color pixel(SDL_Surface* s, int x, int y) {
  Uint32 value;
  std::memcpy(&value, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
  SDL_Color c;
  SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

bool same(SDL_Color a, SDL_Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(RenderPainter, DrawsAtDesignSizeAndScalesToTheWindowInWholePixels) {
  // Design 20 x 30 in a 70 x 100 window: scale 3, letterboxed by 5 pixels
  // left and right and 5 top and bottom.
  Director& director = Director::instance();
  director.reset();
  director.setDesignSize({20, 30});
  director.setWindowSize({70, 100});
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 70, 100, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr);
  {
    RenderPainter::Options options;
    options.outputFormat = SDL_PIXELFORMAT_ARGB8888;
    options.drawAtDesignSize = true;
    RenderPainter painter(sdl, options);
    auto scene = std::make_shared<Node>();
    auto red = ColorLayer::create({255, 0, 0, 255}, {20, 30});
    auto blue = ColorLayer::create({0, 0, 255, 255}, {1, 1});  // one design pixel, bottom-left
    scene->addChild(red);
    scene->addChild(blue);
    FrameToPaint frame;
    frame.scene = scene.get();
    frame.designSize = {20, 30};
    painter.paintFrame(frame);

    const SDL_Color black{0, 0, 0, 255}, r{255, 0, 0, 255}, b{0, 0, 255, 255};
    const Rect area = director.viewport().area();
    EXPECT_EQ(area.size.width, 60.0f);
    const int left = static_cast<int>(area.origin.x), top = static_cast<int>(area.origin.y);
    EXPECT_TRUE(same(pixel(surface, left - 1, 50), black)) << "the bars stay black";
    EXPECT_TRUE(same(pixel(surface, left, top), r));
    EXPECT_TRUE(same(pixel(surface, left + 59, top), r));
    // The blue design pixel is the 3 x 3 block at the bottom-left corner.
    const int bottom = top + 89;
    for (int dy = 0; dy < 3; ++dy)
      for (int dx = 0; dx < 3; ++dx) EXPECT_TRUE(same(pixel(surface, left + dx, bottom - dy), b)) << dx << dy;
    EXPECT_TRUE(same(pixel(surface, left + 3, bottom), r));
    EXPECT_TRUE(same(pixel(surface, left, bottom - 3), r));
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  director.reset();
}

}  // namespace
}  // namespace engine
