#pragma once
// A software renderer over a small RGBA surface, and pixel look-ups in
// design coordinates (y up), for tests that draw and then look.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine::test {

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override { open(64, 64); }
  void TearDown() override { close(); }
  // A fresh output of this size (the fixture starts with 64 x 64).
  void open(int width, int height);
  void close();

  // Draws `root` as the whole frame (cleared black first).
  void paint(Node& root);
  // The pixel at design point (x, y), y up.
  SDL_Color at(int x, int y) const;

  int width_ = 0;
  int height_ = 0;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

// A w x h texture filled with one colour.
TexturePtr solidTexture(int w, int h, SDL_Color c);
// A texture from rows of colours, top row first.
TexturePtr textureFromRows(const std::vector<std::vector<SDL_Color>>& rows);

::testing::AssertionResult near(SDL_Color got, SDL_Color want, int tolerance = 3);

inline constexpr SDL_Color kRed{255, 0, 0, 255};
inline constexpr SDL_Color kGreen{0, 255, 0, 255};
inline constexpr SDL_Color kBlue{0, 0, 255, 255};
inline constexpr SDL_Color kWhite{255, 255, 255, 255};
inline constexpr SDL_Color kBlack{0, 0, 0, 255};

}  // namespace engine::test
