// The engine's own loaders accept the generated pack: the enciphered sheet
// through the texture cache with the build's key, every catalogue frame
// through the sprite-frame cache, and the colour tables as plain pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Paths.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/assets/AssetCatalog.h"
#include "morvalen/BuildSettings.h"

using vexlo::assets::AssetCatalog;

namespace {

// Both caches are shared by the whole process, so each test starts and ends with them empty. Names
// passed to them are relative to the assets folder set here.
class EngineLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::paths::setAssetsDir(std::filesystem::path(MORVALEN_BUILD_DIR) / "assets");
    auto& textures = engine::TextureCache::shared();
    textures.clear();
    // The key is handed over in four parts, and all must be set before the sheet is loaded.
    for (int i = 0; i < 4; ++i) textures.setKeyPart(i, morvalen::settings::kTextureKey[i]);
    engine::SpriteFrameCache::shared().clear();
  }
  void TearDown() override {
    engine::TextureCache::shared().clear();
    engine::TextureCache::shared().clearKey();
    engine::SpriteFrameCache::shared().clear();
  }
};

}  // namespace

TEST_F(EngineLoad, SheetAndFramesLoadThroughTheEngineCaches) {
  const auto sheet = engine::TextureCache::shared().load(std::string(AssetCatalog::kSheetTexture));
  ASSERT_TRUE(sheet);
  const auto names = AssetCatalog::allFrameNames();
  const int added =
      engine::SpriteFrameCache::shared().addFramesFromFile(std::string(AssetCatalog::kSheetDescription), sheet);
  // An exact count, so a frame in the description that the catalogue does not list fails as surely
  // as a missing one.
  EXPECT_EQ(added, static_cast<int>(names.size()));
  for (const auto& name : names) {
    const auto frame = engine::SpriteFrameCache::shared().find(name);
    ASSERT_TRUE(frame) << name;
    EXPECT_FALSE(frame->rotated) << name;
    // Equal widths mean that no transparent columns were cut off at the sides.
    EXPECT_EQ(frame->rect.size.width, frame->originalSize.width) << name << " is trimmed";
  }
  // Frames keep the sizes the placement rules rely on.
  EXPECT_EQ(engine::SpriteFrameCache::shared().find("Background/Floor/WoodFloor.png")->rect.size.width, 30);
}

TEST_F(EngineLoad, TheSheetNeedsTheRightKey) {
  // Flips the lowest bit of one key part after SetUp has set the right key. The cache was emptied
  // there as well, so no sheet decoded by an earlier test can answer the load.
  engine::TextureCache::shared().setKeyPart(2, morvalen::settings::kTextureKey[2] ^ 1u);
  EXPECT_FALSE(engine::TextureCache::shared().load(std::string(AssetCatalog::kSheetTexture)));
}

TEST_F(EngineLoad, ColourTablesAndParticlesLoadAsPictures) {
  for (const auto& t : AssetCatalog::colorTables()) {
    // These files load while the key is set, so the key must not get in the way of ordinary
    // pictures.
    const auto tex = engine::TextureCache::shared().load(t.file);
    ASSERT_TRUE(tex) << t.file;
  }
  for (const auto& p : AssetCatalog::particleTextures()) EXPECT_TRUE(engine::TextureCache::shared().load(p)) << p;
}
