// Blood marks: delay, 30 s of life, fading, expiry in queue order, flushing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Rand48.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/building/rooms/Room.h"
#include "game/level/BloodManager.h"
#include "game/level/Level.h"
#include "game/level/LevelContext.h"
#include "game/level/TileFloor.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameSprite.h"

namespace {

// Follows blood marks from the queue to the floor and away again. A mark joins the back of
// splatters with a delay; update() counts that down, gives the mark a sprite listed in
// level.floorOverlays, wears down its life and removes finished marks from the front. Flushing a
// room through the level takes out its marks, shown or not. The level has no context here;
// ScriptedNumbers supplies one where draws matter, and BloodOnTheFloorTest adds tiles and picture
// sizes where marks have to fit the room.
class BloodManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    level.init(nullptr, 9, 1);
    shownA.shown = shownB.shown = true;
  }
  BloodManager& blood() { return *level.bloodManager; }
  Room shownA, shownB;
  Room* const roomA = &shownA;
  Room* const roomB = &shownB;
  Level level;
};

TEST_F(BloodManagerTest, HitThenKillShowsASplatterThenAPoolEachForThirtySeconds) {
  blood().addSplatter(roomA, {40, 40}, {1, 0}, 0.1f);
  blood().addPool(roomA, {40, 40}, 0.4f);
  ASSERT_EQ(blood().splatters.size(), 2u);
  EXPECT_EQ(blood().splatters[0]->life, 15300);
  const float dt = 1.0f / 60.0f;
  int frame = 0;
  // frame runs on through both loops, so it counts from when both marks were added: 0.1 s is 6
  // frames and 0.4 s is 24, with a few allowed for rounding. The limit of 60 ends a loop whose
  // mark never appears.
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
  // The splatter was already opaque while the second loop waited for the pool, so those frames
  // count too: shown at 7 and stopped at 25 gives 18 to start from.
  int opaqueFrames = frame - shownAt;
  while (!blood().splatters.empty() && blood().splatters.front()->kind == 0) {
    if (shown->getSprite()->opacity() == 255) ++opaqueFrames;
    blood().update(dt);
  }
  // Each frame drops the integer part by 9 (8.5 truncated), so at 60 frames
  // a second a mark is opaque for 27.9 s rather than the nominal 29.5 s.
  EXPECT_NEAR(opaqueFrames * dt, (15300 - 255) / 9.0f / 60.0f, 0.05f);
  EXPECT_LE(shown->getSprite()->opacity(), 8);
  // shown still holds the sprite after the queue let it go, so its lost parent can be checked.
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
  // A 0.016 s update takes off about 8, so a life of 1 runs out at once. The younger mark stays
  // queued at zero or below while the older one is in front; once that one runs out too, a single
  // update removes both.
  blood().splatters[1]->life = 1;
  blood().update(0.016f);
  ASSERT_EQ(blood().splatters.size(), 2u);
  EXPECT_LE(blood().splatters[1]->life, 0);
  blood().splatters[0]->life = 1;
  blood().update(0.016f);
  EXPECT_TRUE(blood().splatters.empty());
  EXPECT_TRUE(level.floorOverlays.empty());
}

// A context that hands out numbers of its own and counts the draws.
class ScriptedNumbers : public LevelContext {
 public:
  void init() override {}
  void update(float) override {}
  vexlo::Vec2f getPlayerPos() override { return {}; }
  Tile* getPlayerTile() override { return nullptr; }
  // Starts the list over when it runs out. The list must be filled before the first draw, since
  // its size is the divisor.
  long randomNumber() override { return numbers[draws++ % numbers.size()]; }
  std::vector<long> numbers;
  std::size_t draws = 0;
};

TEST(BloodDraws, ComeFromTheLevelsContextAndNotFromTheProcessSequence) {
  ScriptedNumbers numbers;
  Level level;
  level.init(&numbers, 9, 1);
  Room room;
  room.shown = true;
  const unsigned long long sequence = engine::rand48State();
  struct Case {
    std::vector<long> numbers;
    bool flipX, flipY;
    float scale;
  };
  // The first two draws decide the flips: the odd 3 and 1 leave the picture as it is, the even 4
  // and 2 flip both axes. The third sets the scale, 7 giving 1.675 and 0 giving 1.5.
  for (const Case& c : {Case{{3, 1, 7}, false, false, 1.675f}, Case{{4, 2, 0}, true, true, 1.5f}}) {
    numbers.numbers = c.numbers;
    numbers.draws = 0;
    level.bloodManager->addPool(&room, {10, 10}, 0);
    level.bloodManager->update(0.016f);
    ASSERT_EQ(numbers.draws, 3u) << "a pool draws its flips and its size";
    const engine::Sprite* picture = level.bloodManager->splatters.back()->sprite->getSprite();
    EXPECT_EQ(picture->isFlippedX(), c.flipX);
    EXPECT_EQ(picture->isFlippedY(), c.flipY);
    EXPECT_FLOAT_EQ(picture->scaleX(), c.scale);
    EXPECT_FLOAT_EQ(picture->scaleY(), c.scale * 0.75f);
  }
  // A single draw from the process sequence would have moved its state.
  EXPECT_EQ(engine::rand48State(), sequence);
}

// A room of 3 x 3 tiles from the origin, with nothing loaded below it, and
// blood pictures of the pack's sizes.
class BloodOnTheFloorTest : public BloodManagerTest {
 protected:
  void SetUp() override {
    BloodManagerTest::SetUp();
    for (int col = 0; col < 3; ++col) {
      for (int row = 0; row < 3; ++row) {
        auto* tile = new TileFloor("");
        tile->init(col, row, &level);
        tile->room = roomA;
      }
    }
    frame("Blood/splatter1_0000.png", 16, 10);
    frame("Blood/splatter2_0000.png", 16, 10);
    frame("Blood/pool1_0000.png", 20, 16);
  }
  void TearDown() override {
    // The frame cache is shared by the whole process, so later tests would find these pictures if
    // they stayed.
    for (const std::string& name : added) engine::SpriteFrameCache::shared().remove(name);
  }
  void frame(const std::string& name, float w, float h) {
    auto f = std::make_shared<engine::SpriteFrame>();
    f->name = name;
    f->rect = {0, 0, w, h};
    f->originalSize = {w, h};
    engine::SpriteFrameCache::shared().add(name, f);
    added.push_back(name);
  }
  std::shared_ptr<vexlo::GameSprite> showNext() {
    // Zero time is enough to show a mark that has no delay, and does not age it.
    blood().update(0.0f);
    return blood().splatters.back()->sprite;
  }
  std::vector<std::string> added;
};

TEST_F(BloodOnTheFloorTest, ASplatterByTheBottomWallEndsOnTheRoomsFloor) {
  for (int i = 0; i < 10; ++i) {  // every length the draws can give
    blood().addSplatter(roomA, {45, 20}, {0, -1}, 0);
    auto s = showNext();
    ASSERT_TRUE(s);
    // The picture is 16 long and points down from y: at scale 2 from y 20 it would reach 20 - 32 =
    // -12, below the floor.
    const float end = s->getPosition().y - 16 * s->getSprite()->scaleX();
    EXPECT_GE(end, 0.0f) << "the splatter reaches " << end;
    EXPECT_GE(s->getPosition().y, 0.0f);
  }
  // In the middle of the room it keeps its full length.
  blood().addSplatter(roomA, {10, 45}, {1, 0}, 0);
  EXPECT_GE(showNext()->getSprite()->scaleX(), 2.0f);
}

TEST_F(BloodOnTheFloorTest, APoolByTheBottomWallShrinksToStayOnTheFloor) {
  blood().addPool(roomA, {45, 5}, 0);
  auto edge = showNext();
  // Half of the 16-high picture lies below the centre. At a width scale of 1.5 the height scale is
  // 1.125, which needs 9 where only 5 is free, so the pool has to shrink.
  EXPECT_GE(5 - 8 * edge->getSprite()->scaleY(), 0.0f);
  EXPECT_LT(edge->getSprite()->scaleX(), 1.5f);
  blood().addPool(roomA, {45, 45}, 0);
  EXPECT_GE(showNext()->getSprite()->scaleX(), 1.5f);
}

}  // namespace
