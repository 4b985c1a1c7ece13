// At launch the engine singleton loads the real sheet through the grading:
// every sprite frame points into the graded copy, not the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Paths.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/assets/AssetCatalog.h"
#include "game/core/GameEngine.h"
#include "game/core/grading/GameColorManager.h"
#include "game/core/grading/GameColorManagerData.h"

using vexlo::assets::AssetCatalog;

// Sets the build's assets directory, runs the engine singleton's late initialisation, then checks
// the grading data against the texture and sprite frame caches. The source sheet must be the very
// texture cached under its asset name, while frames must hold the separate output texture. The
// assets directory is set before the singleton is first requested, and the singleton is destroyed
// at the end. Without a built asset pack the test is skipped.
TEST(SheetLoading, InitLateRegistersEveryFrameAgainstTheGradedCopy) {
  const auto assets = std::filesystem::path(MORVALEN_BUILD_DIR) / "assets";
  if (!std::filesystem::exists(assets / AssetCatalog::kSheetTexture)) {
    GTEST_SKIP() << "no asset pack in " << assets << " (build morvalen_assets_pack)";
  }
  engine::paths::setAssetsDir(assets);
  vexlo::GameEngine* game = vexlo::GameEngine::instance();
  ASSERT_NE(game->getColorManager(), nullptr);
  game->initLate();

  vexlo::GameColorManagerData* grading = game->getColorManager()->getData();
  ASSERT_NE(grading->outputTarget, nullptr);
  ASSERT_NE(grading->baseTexture, nullptr);
  EXPECT_EQ(grading->baseTexture,
            engine::TextureCache::shared().find(std::string(AssetCatalog::kSheetTexture)));
  // Equal sizes but distinct objects: a pixel position in the sheet then also exists in the copy.
  EXPECT_NE(grading->outputTarget, grading->baseTexture);
  EXPECT_EQ(grading->outputTarget->width(), grading->baseTexture->width());
  EXPECT_EQ(grading->outputTarget->height(), grading->baseTexture->height());
  EXPECT_EQ(grading->outputTarget->filter(), engine::TextureFilter::Nearest);
  EXPECT_EQ(grading->baseTexture->filter(), engine::TextureFilter::Nearest);

  std::size_t checked = 0;
  for (const std::string& name : AssetCatalog::allFrameNames()) {
    const engine::SpriteFramePtr frame = engine::SpriteFrameCache::shared().find(name);
    ASSERT_NE(frame, nullptr) << name;
    ASSERT_EQ(frame->texture, grading->outputTarget) << name;
    ++checked;
  }
  // An empty name list would pass the loop without checking a single frame.
  EXPECT_GT(checked, 100u);
  vexlo::GameEngine::destroyInstance();
}
