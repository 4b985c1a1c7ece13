/*
 * Stacks a Renderer on an SDL software renderer that draws into a surface in memory, so a test can
 * paint a node tree and then read the pixels directly. open() builds the three layers and close()
 * takes them down from the top. The free helpers make textures from RGBA bytes and compare
 * colours.
 */
#include "RenderFixture.h"

#include <cstdlib>

namespace engine::test {

void RenderFixture::open(int width, int height) {
  // A test may open a second size after SetUp(); the first output must be released before its
  // pointers are overwritten.
  close();
  width_ = width;
  height_ = height;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface_, nullptr) << SDL_GetError();
  sdl_ = SDL_CreateSoftwareRenderer(surface_);
  ASSERT_NE(sdl_, nullptr) << SDL_GetError();
  renderer_ = std::make_unique<Renderer>(sdl_);
  Renderer::setActive(renderer_.get());
}

void RenderFixture::close() {
  // Clears the active pointer while the renderer still exists, and only if it is this one, so that
  // it never dangles.
  if (renderer_ && Renderer::active() == renderer_.get()) Renderer::setActive(nullptr);
  renderer_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
  sdl_ = nullptr;
  surface_ = nullptr;
}

void RenderFixture::paint(Node& root) {
  renderer_->beginFrame({static_cast<float>(width_), static_cast<float>(height_)});
  root.visit(*renderer_, Affine::identity(), 1.0f);
  renderer_->endFrame();
}

SDL_Color RenderFixture::at(int x, int y) const {
  // Surface rows run downwards: at height 64, y = 0 reads row 63. The point must lie inside the
  // output, as nothing checks it.
  const int row = height_ - 1 - y;
  const auto* p = static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

TexturePtr solidTexture(int w, int h, SDL_Color c) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
  return Texture::fromPixels(w, h, std::move(px), "solid");
}

// Needs at least one row, and all rows as long as the first, which sets the width.
TexturePtr textureFromRows(const std::vector<std::vector<SDL_Color>>& rows) {
  std::vector<std::uint8_t> px;
  for (const auto& row : rows)
    for (const SDL_Color& c : row) px.insert(px.end(), {c.r, c.g, c.b, c.a});
  return Texture::fromPixels(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()),
                             std::move(px), "rows");
}

::testing::AssertionResult near(SDL_Color got, SDL_Color want, int tolerance) {
  auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
  // Alpha is not compared, and a channel off by exactly `tolerance` still passes.
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b)) {
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ") want (" << int(want.r)
           << ", " << int(want.g) << ", " << int(want.b) << ")";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace engine::test
