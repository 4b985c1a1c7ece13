// Blood marks: delay, 30 s of life, fading, expiry in queue order, flushing.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "game/level/BloodManager.h"
#include "game/level/Level.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"

namespace {

class BloodManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { level.init(nullptr, 9, 1); }
  BloodManager& blood() { return *level.bloodManager; }
  Room* const roomA = reinterpret_cast<Room*>(0x100);
  Room* const roomB = reinterpret_cast<Room*>(0x200);
  Level level;
};

TEST_F(BloodManagerTest, HitThenKillShowsASplatterThenAPoolEachForThirtySeconds) {
  blood().addSplatter(roomA, {40, 40}, {1, 0}, 0.1f);
  blood().addPool(roomA, {40, 40}, 0.4f);
  ASSERT_EQ(blood().splatters.size(), 2u);
  EXPECT_EQ(blood().splatters[0]->life, 15300);
  const float dt = 1.0f / 60.0f;
  int frame = 0;
  for (; frame < 60 && !blood().splatters[0]->sprite; ++frame) blood().update(dt);
  const int shownAt = frame;
  EXPECT_GE(frame, 7);  // six or seven frames of delay, then shown
  EXPECT_LE(frame, 8);
  EXPECT_FALSE(blood().splatters[1]->sprite);
  for (; frame < 60 && !blood().splatters[1]->sprite; ++frame) blood().update(dt);
  EXPECT_GE(frame, 24);
  EXPECT_LE(frame, 27);
  ASSERT_EQ(level.floorOverlays.size(), 2u);
  EXPECT_EQ(level.floorOverlays[0].room, roomA);
  EXPECT_EQ(blood().splatters[1]->sprite->getScaleX(), 1.0f);  // the picture is scaled, not the object

  // Opaque until the last half second, then fading to nothing.
  std::shared_ptr<vexlo::GameSprite> shown = blood().splatters.front()->sprite;
  int opaqueFrames = frame - shownAt;
  while (!blood().splatters.empty() && blood().splatters.front()->kind == 0) {
    if (shown->getSprite()->opacity() == 255) ++opaqueFrames;
    blood().update(dt);
  }
  // Each frame drops the integer part by 9 (8.5 truncated), so at 60 frames
  // a second a mark is opaque for 27.9 s rather than the nominal 29.5 s.
  EXPECT_NEAR(opaqueFrames * dt, (15300 - 255) / 9.0f / 60.0f, 0.05f);
  EXPECT_LE(shown->getSprite()->opacity(), 8);
  EXPECT_EQ(shown->getParent(), nullptr);
  EXPECT_EQ(level.floorOverlays.size(), 1u);  // the splatter's sprite left the floor
}

TEST_F(BloodManagerTest, AMarkOfAFlushedRoomIsNeverShown) {
  blood().addPool(roomA, {10, 10}, 0.4f);
  blood().addPool(roomB, {10, 10}, 0.4f);
  blood().update(0.1f);
  level.removeAllFloorOverlays(roomA);
  ASSERT_EQ(blood().splatters.size(), 1u);
  EXPECT_EQ(blood().splatters[0]->room, roomB);
  for (int i = 0; i < 10; ++i) blood().update(0.1f);
  ASSERT_EQ(level.floorOverlays.size(), 1u);
  EXPECT_EQ(level.floorOverlays[0].room, roomB);
}

TEST_F(BloodManagerTest, ShownMarksVanishWithTheirRoom) {
  blood().addSplatter(roomA, {10, 10}, {0, 1}, 0);
  blood().update(0.016f);
  ASSERT_EQ(level.floorOverlays.size(), 1u);
  level.removeAllFloorOverlays(roomA);
  EXPECT_TRUE(blood().splatters.empty());
  EXPECT_TRUE(level.floorOverlays.empty());
  EXPECT_EQ(level.floorOverlayLayer->childCount(), 0);
}

TEST_F(BloodManagerTest, AYoungerMarkThatRanOutWaitsBehindAnOlderOne) {
  blood().addPool(roomA, {10, 10}, 0);
  blood().addPool(roomB, {10, 10}, 0);
  blood().update(0.016f);
  blood().splatters[1]->life = 1;
  blood().update(0.016f);
  ASSERT_EQ(blood().splatters.size(), 2u);
  EXPECT_LE(blood().splatters[1]->life, 0);
  blood().splatters[0]->life = 1;
  blood().update(0.016f);
  EXPECT_TRUE(blood().splatters.empty());
  EXPECT_TRUE(level.floorOverlays.empty());
}

}  // namespace
