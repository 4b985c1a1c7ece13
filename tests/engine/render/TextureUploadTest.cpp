// Pictures that change after their first upload: a streaming texture written
// in place (in memory and in the renderer's own format at once) must show
// exactly what a plain texture with the same pixels shows, on both output
// formats the software renderer is used with.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr int kW = 5;
constexpr int kH = 4;

std::vector<std::uint8_t> pattern(int seed) {
  std::vector<std::uint8_t> px(kW * kH * 4);
  for (int i = 0; i < kW * kH; ++i) {
    px[i * 4 + 0] = static_cast<std::uint8_t>(40 * i + seed);
    px[i * 4 + 1] = static_cast<std::uint8_t>(90 + 3 * i * seed);
    px[i * 4 + 2] = static_cast<std::uint8_t>(250 - 11 * i);
    px[i * 4 + 3] = 255;
  }
  return px;
}

class TextureUpload : public ::testing::TestWithParam<Uint32> {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, GetParam());
    ASSERT_NE(surface_, nullptr);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr);
    renderer_ = std::make_unique<Renderer>(sdl_, GetParam());
  }
  void TearDown() override {
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }
  // The texture drawn scaled by the blitter (left) and as triangles (right),
  // as RGBA bytes of the whole output.
  std::vector<std::uint8_t> draw(Texture& texture) {
    renderer_->beginFrame({32, 16});
    TextureQuad quad;
    quad.rect = {0, 0, kW, kH};
    renderer_->drawQuad(texture, quad, {0, 0, kW * 1.5f, kH * 2.0f}, Affine::identity(), {255, 255, 255, 255},
                        BlendMode::Opaque);
    const Vertex v[4] = {{{8, 0}, {255, 255, 255, 255}, {0, 1}},
                         {{31, 0}, {255, 255, 255, 255}, {1, 1}},
                         {{8, 15}, {255, 255, 255, 255}, {0, 0}},
                         {{31, 15}, {255, 255, 255, 255}, {1, 0}}};
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    renderer_->drawTriangles(&texture, v, indices, Affine::identity());
    renderer_->endFrame();
    std::vector<std::uint8_t> out(32 * 16 * 4);
    SDL_ConvertPixels(16, 16, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, out.data(), 16 * 4);
    return out;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

TEST_P(TextureUpload, AStreamingTextureWrittenInPlaceShowsWhatAPlainOneShows) {
  auto plain = Texture::fromPixels(kW, kH, pattern(1), "plain");
  auto streamed = Texture::fromPixels(kW, kH, pattern(1), "streamed");
  streamed->setStreaming(true);
  EXPECT_FALSE(plain->beginNativeWrite(*renderer_)) << "not uploaded yet, and not streaming";
  EXPECT_EQ(draw(*streamed), draw(*plain));
  EXPECT_FALSE(plain->beginNativeWrite(*renderer_)) << "a plain texture is never written in place";

  // Changed through the copy in memory: uploaded at the next draw.
  const std::vector<std::uint8_t> second = pattern(2);
  std::memcpy(streamed->pixelsForWriting().data(), second.data(), second.size());
  ASSERT_TRUE(plain->updatePixels(second));
  EXPECT_FALSE(streamed->beginNativeWrite(*renderer_)) << "an upload is pending";
  EXPECT_EQ(draw(*streamed), draw(*plain));

  // Written in place, in the renderer's format, with no upload.
  const std::vector<std::uint8_t> third = pattern(3);
  Texture::NativeWrite w = streamed->beginNativeWrite(*renderer_);
  ASSERT_TRUE(w);
  EXPECT_EQ(w.swapRedBlue, GetParam() == SDL_PIXELFORMAT_ARGB8888);
  ASSERT_EQ(w.rgba.size(), third.size());
  EXPECT_FALSE(streamed->beginNativeWrite(*renderer_)) << "one writer at a time";
  std::memcpy(w.rgba.data(), third.data(), third.size());
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const std::uint8_t* s = &third[(y * kW + x) * 4];
      std::uint8_t* d = w.native + y * w.pitch + x * 4;
      d[0] = w.swapRedBlue ? s[2] : s[0];
      d[1] = s[1];
      d[2] = w.swapRedBlue ? s[0] : s[2];
      d[3] = s[3];
    }
  }
  streamed->endNativeWrite();
  ASSERT_TRUE(plain->updatePixels(third));
  EXPECT_EQ(draw(*streamed), draw(*plain));
  EXPECT_EQ(streamed->pixels(), third);
}

INSTANTIATE_TEST_SUITE_P(Formats, TextureUpload,
                         ::testing::Values(SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888));

}  // namespace
}  // namespace engine
