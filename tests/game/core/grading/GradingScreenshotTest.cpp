// The real sheet through the real grading, drawn headless: the same sprites
// under the identity preset, under a floor preset and half way between, side
// by side in <build>/screenshots/grading.png.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/grading/GameColorManager.h"
#include "game/core/grading/GameColorManagerData.h"
#include "morvalen/BuildSettings.h"

using vexlo::assets::AssetCatalog;
using vexlo::GameColorManager;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 350;
constexpr int kGap = 4;
constexpr float kFrame = 1.0f / 60.0f;

class GradingScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto assets = std::filesystem::path(MORVALEN_BUILD_DIR) / "assets";
    if (!std::filesystem::exists(assets / AssetCatalog::kSheetTexture)) {
      GTEST_SKIP() << "no asset pack in " << assets << " (build morvalen_assets_pack)";
    }
    engine::paths::setAssetsDir(assets);
    auto& cache = engine::TextureCache::shared();
    for (int i = 0; i < 4; ++i) cache.setKeyPart(i, morvalen::settings::kTextureKey[i]);

    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    renderer = std::make_unique<engine::Renderer>(sdl);
    engine::Renderer::setActive(renderer.get());

    // As the game starts: the sheet through the grading, frames against the
    // graded copy, then the presets registered and read back by a frame.
    engine::TexturePtr sheet = cache.load(std::string(AssetCatalog::kSheetTexture));
    ASSERT_NE(sheet, nullptr);
    manager.getData()->setBaseTexture(sheet);
    graded = manager.getData()->outputTarget;
    ASSERT_NE(graded, nullptr);
    graded->setFilter(engine::TextureFilter::Nearest);
    ASSERT_GT(engine::SpriteFrameCache::shared().addFramesFromFile(
                  std::string(AssetCatalog::kSheetDescription), graded),
              0);
    for (const auto& table : AssetCatalog::colorTables()) manager.addColorPreset(table.preset, table.file);
    paint();
    manager.update(kFrame);
    ASSERT_TRUE(manager.isLoadReady());
    buildPanel();
  }

  void TearDown() override {
    engine::Renderer::setActive(nullptr);
    panel.reset();
    renderer.reset();
    if (sdl != nullptr) SDL_DestroyRenderer(sdl);
    if (surface != nullptr) SDL_FreeSurface(surface);
  }

  // Every picture of the sheet and the first frame of every animation, in
  // rows from the top, as many as fit.
  void buildPanel() {
    panel = std::make_shared<engine::Node>();
    std::vector<std::string> names = AssetCatalog::pictures();
    for (const auto& a : AssetCatalog::animations()) names.push_back(AssetCatalog::frameName(a.prefix, 0));
    float x = 2;
    float top = kHeight - 2;
    float rowHeight = 0;
    for (const std::string& name : names) {
      auto sprite = engine::Sprite::createWithFrameName(name);
      if (!sprite) continue;
      const engine::Size s = sprite->contentSize();
      if (s.width > kWidth - 4 || s.height > 80) continue;
      if (x + s.width > kWidth - 2) {
        x = 2;
        top -= rowHeight + 2;
        rowHeight = 0;
      }
      if (top - s.height < 2) break;
      sprite->setAnchorPoint({0, 0});
      sprite->setPosition(x, top - s.height);
      panel->addChild(sprite);
      x += s.width + 2;
      rowHeight = std::max(rowHeight, s.height);
    }
    ASSERT_GT(panel->children().size(), 20u);
  }

  void paint() {
    renderer->beginFrame({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    if (panel) panel->visit(*renderer, engine::Affine::identity(), 1.0f);
    renderer->endFrame();
  }

  // Applies a grading as the frame loop does, paints and keeps the pixels.
  std::vector<std::uint8_t> shoot(const char* colour, const char* transition, float amount) {
    manager.setColorPreset(colour);
    manager.setTransitionPreset(transition);
    manager.setTransitionAmmount(amount);
    manager.update(kFrame);
    EXPECT_TRUE(manager.isDirty());
    paint();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
      std::memcpy(pixels.data() + static_cast<std::size_t>(y) * kWidth * 4,
                  static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch, kWidth * 4);
    }
    return pixels;
  }

  GameColorManager manager;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<engine::Renderer> renderer;
  engine::TexturePtr graded;
  std::shared_ptr<engine::Node> panel;
};

}  // namespace

TEST_F(GradingScreenshot, SameSpritesUnderTwoPresetsAndHalfWay) {
  const auto plain = shoot("default", "default", 0.0f);
  const auto floor = shoot("f2_a", "f2_a", 0.0f);
  const auto half = shoot("default", "f2_a", 0.5f);

  // Side by side: identity, floor preset, half way from one to the other.
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth * 3 + kGap * 2, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(sheet, nullptr);
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 255, 0, 255, 255));
  const std::vector<std::uint8_t>* shots[] = {&plain, &floor, &half};
  for (int p = 0; p < 3; ++p) {
    for (int y = 0; y < kHeight; ++y) {
      std::memcpy(static_cast<std::uint8_t*>(sheet->pixels) + y * sheet->pitch + p * (kWidth + kGap) * 4,
                  shots[p]->data() + static_cast<std::size_t>(y) * kWidth * 4, kWidth * 4);
    }
  }
  const auto dir = std::filesystem::path(MORVALEN_BUILD_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  EXPECT_EQ(IMG_SavePNG(sheet, (dir / "grading.png").string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(sheet);

  // The sprites show the graded copy: the floor preset changes what is on
  // screen, and half way every channel lies half way (rounded twice).
  std::size_t drawn = 0;
  std::size_t changed = 0;
  std::size_t offHalf = 0;
  for (std::size_t i = 0; i < plain.size(); i += 4) {
    if (plain[i + 3] != 255 || plain[i] + plain[i + 1] + plain[i + 2] == 0) continue;
    ++drawn;
    bool differs = false;
    for (int c = 0; c < 3; ++c) {
      const int a = plain[i + c];
      const int b = floor[i + c];
      differs = differs || std::abs(a - b) > 8;
      if (std::abs(2 * half[i + c] - (a + b)) > 3) ++offHalf;
    }
    changed += differs ? 1 : 0;
  }
  EXPECT_GT(drawn, 5000u);
  EXPECT_GT(changed, drawn / 2);
  EXPECT_EQ(offHalf, 0u);
}
