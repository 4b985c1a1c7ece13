// Draws a strip of a room from the real pack through the engine's software
// renderer, the way the level places its pictures (tiles at their grid
// position, wall pieces by their bottom-left corner, furniture and actors by
// their bottom centre), checks that pictures land on whole tiles, and writes
// the frame as <build>/assets-engine-screenshot.png for review.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "game/assets/AssetCatalog.h"
#include "morvalen/BuildSettings.h"

using vexlo::assets::AssetCatalog;

namespace {

constexpr int kW = 240, kH = 150;

class EngineScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::paths::setAssetsDir(std::filesystem::path(MORVALEN_BUILD_DIR) / "assets");
    auto& textures = engine::TextureCache::shared();
    textures.clear();
    for (int i = 0; i < 4; ++i) textures.setKeyPart(i, morvalen::settings::kTextureKey[i]);
    sheet_ = textures.load(std::string(AssetCatalog::kSheetTexture));
    ASSERT_TRUE(sheet_);
    sheet_->setFilter(engine::TextureFilter::Nearest);
    engine::SpriteFrameCache::shared().clear();
    ASSERT_GT(engine::SpriteFrameCache::shared().addFramesFromFile(std::string(AssetCatalog::kSheetDescription), sheet_), 0);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface_, nullptr);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr);
    renderer_ = std::make_unique<engine::Renderer>(sdl_);
    engine::Renderer::setActive(renderer_.get());
    root_ = std::make_shared<engine::Node>();
  }
  void TearDown() override {
    engine::Renderer::setActive(nullptr);
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    engine::SpriteFrameCache::shared().clear();
    engine::TextureCache::shared().clear();
    engine::TextureCache::shared().clearKey();
  }

  // A picture with its bottom-left corner at (x, y); order: larger y behind.
  std::shared_ptr<engine::Sprite> place(const std::string& name, float x, float y, int order, bool flip = false) {
    auto sprite = engine::Sprite::createWithFrameName(name);
    EXPECT_TRUE(sprite) << name;
    if (!sprite) return nullptr;
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(x, y);
    sprite->setFlippedX(flip);
    root_->addChild(sprite, order);
    return sprite;
  }
  // Bottom-centre anchor, as GameSprite snaps it: x - trunc(w / 2).
  void stand(const std::string& name, float x, float y, bool flip = false) {
    const auto frame = engine::SpriteFrameCache::shared().find(name);
    ASSERT_TRUE(frame) << name;
    place(name, x - std::trunc(frame->originalSize.width / 2), y, -static_cast<int>(y) + 1000, flip);
  }
  SDL_Color at(int x, int y) const {  // design point, y up
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + (kH - 1 - y) * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  SDL_Color texel(const std::string& frameName, int fx, int fy) const {  // frame pixel, top row first
    const auto frame = engine::SpriteFrameCache::shared().find(frameName);
    const int x = static_cast<int>(frame->rect.origin.x) + fx, y = static_cast<int>(frame->rect.origin.y) + fy;
    const auto* p = &sheet_->pixels()[(std::size_t(y) * sheet_->width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  engine::TexturePtr sheet_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<engine::Renderer> renderer_;
  std::shared_ptr<engine::Node> root_;
};

bool same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

TEST_F(EngineScreenshot, ARoomStripDrawnFromThePackMeetsTheTileGrid) {
  // Three rows of floor tiles, the back wall over the top row.
  const std::string floor = "Background/Floor/WoodFloor.png";
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 8; ++col) place(floor, col * 30.0f, row * 30.0f, -row);
  for (int col = 0; col < 8; ++col) {
    const float gx = col * 30 + 15.0f, gy = 2 * 30 + 15.0f;
    place("Background/Wallpaper/Wallpaper2.png", gx - 15, gy + 13, 900);
    place("Background/WallCut/HorWallFull.png", gx - 15, gy + 13 + 55, 900);
  }
  place("Background/Door/DoorA.png", 3 * 30.0f, 90.0f, 901);
  stand("Object/PipPopMachine_0000.png", 5 * 30 + 15.0f, 75.0f);
  stand("Object/Lockers.png", 15.0f, 45.0f - 8);
  stand("Object/Lockers.png", 45.0f, 45.0f - 8);
  stand("Object/LockersRed.png", 75.0f, 45.0f - 8);
  stand("Object/DeskChair.png", 7 * 30 + 15.0f, 45.0f);
  stand("Player/Girl_Idle_Front/Girl_Idle_Front_0000.png", 4 * 30 + 15.0f, 15.0f - 3);
  stand("ZombieA/Walk_Side/Walk_Side_0002.png", 6 * 30 + 15.0f, 15.0f - 3, true);
  stand("ZombieC_alt/Attack_Front/Attack_Front_0001.png", 2 * 30 + 15.0f, 15.0f - 3);

  renderer_->beginFrame({static_cast<float>(kW), static_cast<float>(kH)});
  root_->visit(*renderer_, engine::Affine::identity(), 1.0f);
  renderer_->endFrame();
  const auto file = std::filesystem::path(MORVALEN_BUILD_DIR) / "assets-engine-screenshot.png";
  EXPECT_EQ(IMG_SavePNG(surface_, file.c_str()), 0) << IMG_GetError();

  // A bare floor tile shows its picture texel for texel: tile (7, 0), its pixel (4, 3) from the top left.
  EXPECT_TRUE(same(at(7 * 30 + 4, 29 - 3), texel(floor, 4, 3)));
  EXPECT_TRUE(same(at(7 * 30 + 25, 29 - 20), texel(floor, 25, 20)));
  // The back wall starts two pixels below the top row's upper edge and rises 55 pixels: its
  // skirting covers the floor's last two rows, and its top meets the wall cap.
  EXPECT_TRUE(same(at(7 * 30 + 10, 89), texel("Background/Wallpaper/Wallpaper2.png", 10, 53)));
  EXPECT_TRUE(same(at(7 * 30 + 10, 88), texel("Background/Wallpaper/Wallpaper2.png", 10, 54)));
  EXPECT_TRUE(same(at(7 * 30 + 10, 87), texel(floor, 10, 2)));
  EXPECT_TRUE(same(at(7 * 30 + 10, 88 + 55), texel("Background/WallCut/HorWallFull.png", 10, 3)));
}
