// SDL's software renderer: one picture blitted many ways in a frame (tinted,
// faded, stretched, mirrored, leaving the output, in every blend mode) must
// come out exactly as SDL draws it from a single texture, in every frame and
// after the picture changes, and a still frame must not touch the heap.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/HeapCounter.h"
#include "engine/render/GradientLayer.h"
#include "engine/render/Renderer.h"

namespace engine::test {
namespace {

constexpr int kOut = 64;    // the output is kOut x kOut pixels
constexpr int kSheet = 64;  // and the picture kSheet x kSheet texels

struct Blit {
  const char* name;
  SDL_Rect texels;
  SDL_Rect dst;  // output pixels, origin top-left
  bool flipX;
  SDL_Color color;
  BlendMode blend;
};

constexpr SDL_Color kPlain{255, 255, 255, 255};

// Neighbours differ in every way the blits treat: colour, opacity and draw
// state; several leave the output, where SDL stretches through a surface.
const Blit kBlits[] = {
    {"plain", {4, 4, 8, 8}, {2, 2, 8, 8}, false, kPlain, BlendMode::Normal},
    {"stretched", {4, 4, 8, 8}, {10, 2, 13, 11}, false, kPlain, BlendMode::Normal},
    {"tinted", {12, 0, 6, 6}, {24, 2, 6, 6}, false, {200, 100, 50, 255}, BlendMode::Normal},
    {"faded", {0, 12, 10, 5}, {32, 2, 10, 5}, false, {255, 255, 255, 120}, BlendMode::Normal},
    {"tinted and stretched", {20, 20, 5, 5}, {44, 2, 12, 9}, false, {90, 255, 200, 255}, BlendMode::Normal},
    {"plain again", {4, 4, 8, 8}, {50, 12, 8, 8}, false, kPlain, BlendMode::Normal},
    {"mirrored", {8, 30, 9, 7}, {2, 20, 9, 7}, true, kPlain, BlendMode::Normal},
    {"mirrored, tinted and faded",
     {30, 8, 7, 9},
     {14, 20, 7, 9},
     true,
     {255, 128, 128, 200},
     BlendMode::Normal},
    {"mirrored at the right edge", {57, 3, 7, 5}, {22, 31, 7, 5}, true, kPlain, BlendMode::Normal},
    {"additive", {16, 16, 8, 8}, {24, 20, 8, 8}, false, kPlain, BlendMode::Additive},
    {"opaque, stretched", {40, 40, 6, 6}, {34, 20, 9, 9}, false, kPlain, BlendMode::Opaque},
    {"mirrored and stretched", {8, 30, 9, 7}, {44, 22, 14, 11}, true, kPlain, BlendMode::Normal},
    {"leaving on the left", {0, 40, 4, 4}, {-5, 30, 12, 12}, false, kPlain, BlendMode::Normal},
    {"one faded texel leaving at the bottom",
     {1, 50, 1, 1},
     {20, 58, 10, 12},
     false,
     {255, 255, 255, 100},
     BlendMode::Normal},
    {"tinted, leaving on the right",
     {50, 10, 3, 8},
     {58, 40, 11, 17},
     false,
     {120, 200, 255, 255},
     BlendMode::Normal},
    {"a strip over the whole height", {60, 0, 1, 64}, {40, -6, 20, 80}, false, kPlain, BlendMode::Normal},
    {"opaque, leaving at the top", {30, 30, 4, 4}, {4, -3, 9, 9}, false, kPlain, BlendMode::Opaque},
    {"additive, leaving on the left",
     {16, 16, 8, 8},
     {-4, 48, 10, 10},
     false,
     {255, 200, 100, 180},
     BlendMode::Additive},
    {"plain at the end", {4, 4, 8, 8}, {30, 44, 8, 8}, false, kPlain, BlendMode::Normal},
};

// Every texel different, opacity from clear to solid.
std::vector<std::uint8_t> pattern(std::uint32_t seed) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(kSheet) * kSheet * 4);
  std::uint32_t s = seed;
  for (std::size_t i = 0; i < px.size(); ++i) {
    s = s * 1664525u + 1013904223u;
    px[i] = static_cast<std::uint8_t>(s >> 24);
  }
  return px;
}

SDL_BlendMode sdlBlend(BlendMode b) {
  return b == BlendMode::Additive ? SDL_BLENDMODE_ADD
         : b == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                  : SDL_BLENDMODE_BLEND;
}

// A software renderer over a surface of its own.
struct Output {
  explicit Output(Uint32 format) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kOut, kOut, 32, format);
    sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  }
  ~Output() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
};

// The same blits with plain SDL calls, from one texture of the picture.
// `format`: the one the renderer under test uploads in.
void drawWithSdl(Output& out, const std::vector<std::uint8_t>& rgba, Uint32 format) {
  SDL_Texture* t = SDL_CreateTexture(out.sdl, format, SDL_TEXTUREACCESS_STATIC, kSheet, kSheet);
  ASSERT_NE(t, nullptr) << SDL_GetError();
  std::vector<std::uint8_t> native(rgba.size());
  SDL_ConvertPixels(kSheet, kSheet, SDL_PIXELFORMAT_RGBA32, rgba.data(), kSheet * 4, format, native.data(),
                    kSheet * 4);
  SDL_UpdateTexture(t, nullptr, native.data(), kSheet * 4);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  SDL_RenderSetClipRect(out.sdl, nullptr);
  SDL_SetRenderDrawBlendMode(out.sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(out.sdl, 0, 0, 0, 255);
  SDL_RenderClear(out.sdl);
  for (const Blit& b : kBlits) {
    SDL_SetTextureColorMod(t, b.color.r, b.color.g, b.color.b);
    SDL_SetTextureAlphaMod(t, b.color.a);
    SDL_SetTextureBlendMode(t, sdlBlend(b.blend));
    if (b.flipX) {
      SDL_RenderCopyEx(out.sdl, t, &b.texels, &b.dst, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    } else {
      SDL_RenderCopy(out.sdl, t, &b.texels, &b.dst);
    }
  }
  SDL_RenderFlush(out.sdl);
  SDL_DestroyTexture(t);
}

// `still`: leave out the blits SDL can only draw through surfaces it
// builds for the purpose (mirrored and stretched at once).
void drawWithRenderer(Renderer& renderer, Texture& sheet, GradientLayer* extra = nullptr,
                      bool still = false) {
  renderer.beginFrame({static_cast<float>(kOut), static_cast<float>(kOut)});
  for (const Blit& b : kBlits) {
    if (still && b.flipX && (b.texels.w != b.dst.w || b.texels.h != b.dst.h)) continue;
    TextureQuad quad;
    quad.rect = {static_cast<float>(b.texels.x), static_cast<float>(b.texels.y),
                 static_cast<float>(b.texels.w), static_cast<float>(b.texels.h)};
    quad.flipX = b.flipX;
    // Design space has y up.
    const Rect dest{static_cast<float>(b.dst.x), static_cast<float>(kOut - b.dst.y - b.dst.h),
                    static_cast<float>(b.dst.w), static_cast<float>(b.dst.h)};
    renderer.drawQuad(sheet, quad, dest, Affine::identity(), {b.color.r, b.color.g, b.color.b, b.color.a},
                      b.blend);
  }
  if (extra) extra->visit(renderer, Affine::identity(), 1.0f);
  renderer.endFrame();
}

::testing::AssertionResult samePixels(const SDL_Surface* got, const SDL_Surface* want) {
  for (int y = 0; y < kOut; ++y) {
    const auto* g = static_cast<const std::uint8_t*>(got->pixels) + y * got->pitch;
    const auto* w = static_cast<const std::uint8_t*>(want->pixels) + y * want->pitch;
    for (int x = 0; x < kOut; ++x) {
      if (std::memcmp(g + x * 4, w + x * 4, 4) != 0) {
        return ::testing::AssertionFailure() << "first difference at pixel (" << x << ", " << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class BlitStateTest : public ::testing::TestWithParam<Uint32> {};

TEST_P(BlitStateTest, EveryWayOfBlittingDrawsWhatSdlDrawsFromOneTexture) {
  Output mine(GetParam()), plain(GetParam());
  ASSERT_NE(mine.sdl, nullptr) << SDL_GetError();
  ASSERT_NE(plain.sdl, nullptr) << SDL_GetError();
  Renderer renderer(mine.sdl, GetParam());
  auto sheet = Texture::fromPixels(kSheet, kSheet, pattern(1), "sheet");
  sheet->setFilter(TextureFilter::Nearest);

  // A frame makes one copy; the frames before all are made draw from the
  // picture itself for the ways still missing, and later ones from copies.
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(frame);
    drawWithRenderer(renderer, *sheet);
    drawWithSdl(plain, sheet->pixels(), renderer.textureFormat());
    EXPECT_TRUE(samePixels(mine.surface, plain.surface));
  }
  EXPECT_GE(sheet->copyCount(), 4u) << "the other ways of drawing should have taken copies";

  // The copies follow the picture through every way of changing it.
  const std::vector<std::uint8_t> second = pattern(2);
  ASSERT_TRUE(sheet->updatePixels(second));
  drawWithRenderer(renderer, *sheet);
  drawWithSdl(plain, second, renderer.textureFormat());
  EXPECT_TRUE(samePixels(mine.surface, plain.surface)) << "after updatePixels";

  const std::vector<std::uint8_t> third = pattern(3);
  std::span<std::uint8_t> in = sheet->pixelsForWriting();
  std::copy(third.begin(), third.end(), in.begin());
  drawWithRenderer(renderer, *sheet);
  drawWithSdl(plain, third, renderer.textureFormat());
  EXPECT_TRUE(samePixels(mine.surface, plain.surface)) << "after pixelsForWriting";
}

TEST_P(BlitStateTest, StreamingPictureWrittenInPlaceShowsTheNewPixelsEveryWay) {
  Output mine(GetParam()), plain(GetParam());
  ASSERT_NE(mine.sdl, nullptr) << SDL_GetError();
  Renderer renderer(mine.sdl, GetParam());
  auto sheet = Texture::fromPixels(kSheet, kSheet, pattern(4), "sheet");
  sheet->setFilter(TextureFilter::Nearest);
  sheet->setStreaming(true);
  drawWithRenderer(renderer, *sheet);

  // As a colour grade does: the same new pixels into memory and the texture.
  const std::vector<std::uint8_t> next = pattern(5);
  Texture::NativeWrite w = sheet->beginNativeWrite(renderer);
  ASSERT_TRUE(w);
  std::copy(next.begin(), next.end(), w.rgba.begin());
  for (int y = 0; y < kSheet; ++y) {
    for (int x = 0; x < kSheet; ++x) {
      std::uint8_t px[4];
      std::memcpy(px, &next[(static_cast<std::size_t>(y) * kSheet + x) * 4], 4);
      if (w.swapRedBlue) std::swap(px[0], px[2]);
      std::memcpy(w.native + static_cast<std::ptrdiff_t>(y) * w.pitch + x * 4, px, 4);
    }
  }
  sheet->endNativeWrite();
  drawWithRenderer(renderer, *sheet);
  drawWithSdl(plain, next, renderer.textureFormat());
  EXPECT_TRUE(samePixels(mine.surface, plain.surface));
}

// On an ARGB8888 output, the headless one and the usual window's: SDL
// mirrors through surfaces of that format, so only there a mirrored copy
// stands in for them.
TEST(BlitStateHeapTest, StillFrameMakesNoHeapCallsOnceWarmedUp) {
  engine::heap::installForSdl();
  {
    // The count must see SDL's allocations, or a zero proves nothing (a
    // block too large to be kept for reuse always reaches the heap).
    const std::uint64_t before = engine::heap::allocations();
    SDL_free(SDL_malloc(std::size_t(1) << 20));
    ASSERT_EQ(engine::heap::allocations() - before, 1u);
  }
  Output mine(SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(mine.sdl, nullptr) << SDL_GetError();
  Renderer renderer(mine.sdl, SDL_PIXELFORMAT_ARGB8888);
  auto sheet = Texture::fromPixels(kSheet, kSheet, pattern(6), "sheet");
  sheet->setFilter(TextureFilter::Nearest);
  // A see-through gradient taller than the output, as behind the menu.
  auto sky = GradientLayer::create({10, 20, 200, 40}, {200, 120, 30, 255}, {kOut, kOut + 30});
  sky->setPosition(0, -12);
  for (int i = 0; i < 12; ++i) drawWithRenderer(renderer, *sheet, sky.get(), true);
  const std::uint64_t before = engine::heap::allocations();
  drawWithRenderer(renderer, *sheet, sky.get(), true);
  EXPECT_EQ(engine::heap::allocations() - before, 0u);
}

INSTANTIATE_TEST_SUITE_P(OutputFormats, BlitStateTest,
                         ::testing::Values(static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32),
                                           static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888)),
                         [](const ::testing::TestParamInfo<Uint32>& testInfo) {
                           return std::string(testInfo.param == SDL_PIXELFORMAT_RGBA32 ? "Rgba" : "Argb");
                         });

}  // namespace
}  // namespace engine::test
