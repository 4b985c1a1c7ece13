/*
 * Checks a sprite object's placement, animation timing and auto-remove against small textures
 * built in memory. SetUp registers the frames in the shared cache, puts a parent on a stage and
 * hangs the sprite under it; frames() then steps the scheduler and updates the tree, while an
 * observer notes the frame in which an animation finished. Because the step is fixed, a test can
 * name the exact frame of an ending. Director, frame cache, log sink and game engine are shared by
 * the whole process, so TearDown clears them for the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "game/core/GameEngine.h"
#include "game/objects/GameSprite.h"

namespace {

using vexlo::GameObject;
using vexlo::GameSprite;
using vexlo::Vec2f;

// Frames timed in binary fractions, so the sums below are exact.
constexpr float kStep = 0.0625f;
// Two steps of kStep, so an animation of n pictures ends in frame 2n: two pictures in frame 4,
// four in frame 8.
constexpr float kDelay = 0.125f;

// Puts an opaque white picture into the shared cache, with 4 bytes of 255 for each pixel. Frame
// rectangle and original size both cover the whole texture, so no trimming enters the placement
// sums.
void addFrame(const std::string& name, int w, int h) {
  auto frame = std::make_shared<engine::SpriteFrame>();
  frame->name = name;
  frame->texture =
      engine::Texture::fromPixels(w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 255), name);
  frame->rect = engine::Rect(0, 0, float(w), float(h));
  frame->originalSize = engine::Size(float(w), float(h));
  engine::SpriteFrameCache::shared().add(name, frame);
}

class SpriteTest : public ::testing::Test {
 protected:
  // Director and cache are emptied first, so nothing left by an earlier test can answer a frame
  // look-up.
  void SetUp() override {
    engine::Director::instance().reset();
    engine::SpriteFrameCache::shared().clear();
    addFrame("test/pic15x9.png", 15, 9);
    addFrame("test/pic10x10.png", 10, 10);
    // Number 0002 is left out on purpose; the gap test relies on it. The run frames below go from
    // 0000 to 0003 without a hole.
    for (const char* n : {"test/hit0000.png", "test/hit0001.png", "test/hit0003.png"}) addFrame(n, 4, 4);
    for (int i = 0; i < 4; ++i) addFrame("test/run000" + std::to_string(i) + ".png", 6, 6);
    // On stage, so the engine runs the sprites' actions.
    stage = engine::Scene::create();
    stage->onStageEnter();
    parent = GameObject::create();
    stage->addChild(parent->getNode()->shared_from_this());
    sprite = GameSprite::create();
    parent->addChild(sprite);
    // Stores the frame number and not just a count, so tests can check when the end was reported
    // as well as how often.
    finishedToken = sprite->onAnimationFinished.registerObserver([this] { finishedAt.push_back(frame); });
    engine::setLogSink([this](engine::LogLevel, std::string_view, std::string_view message) {
      logLines.emplace_back(message);
    });
  }
  void TearDown() override {
    // The sink captures the fixture, so it goes first: a message logged during the rest of the
    // teardown must not reach a dying object.
    engine::setLogSink({});
    sprite.reset();
    parent.reset();
    stage.reset();
    engine::Director::instance().reset();
    engine::SpriteFrameCache::shared().clear();
    vexlo::GameEngine::destroyInstance();
  }
  // One frame as the game runs it: the engine's actions, then the object tree.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Counted before the step, so an animation that ends in the first frame is noted as 1, not
      // 0.
      ++frame;
      engine::Scheduler::shared().step(kStep);
      parent->update(kStep);
    }
  }
  std::string shownFrame() {
    auto f = sprite->getSprite()->frame();
    return f ? f->name : "";
  }

  std::shared_ptr<engine::Scene> stage;
  std::shared_ptr<GameObject> parent;
  std::shared_ptr<GameSprite> sprite;
  std::shared_ptr<void> finishedToken;
  std::vector<int> finishedAt;
  std::vector<std::string> logLines;
  int frame = 0;
};

// Worked for the centre: -15 / 2 is -7.5 and becomes -7, -9 / 2 is -4.5 and becomes -4. Rounding
// down would give -8 and -5 and shift the picture by a pixel.
TEST_F(SpriteTest, AnchorsPlaceThePictureOnWholePixels) {
  struct Case {
    GameSprite::SpriteAnchor anchor;
    engine::Vec2 at;
  };
  // A 15 x 9 picture at scale 1: halves are truncated toward zero.
  const Case cases[] = {{GameSprite::TOP_LEFT, {0, -9}},      {GameSprite::TOP_CENTER, {-7, -9}},
                        {GameSprite::TOP_RIGHT, {-15, -9}},   {GameSprite::BOTTOM_LEFT, {0, 0}},
                        {GameSprite::BOTTOM_CENTER, {-7, 0}}, {GameSprite::BOTTOM_RIGHT, {-15, 0}},
                        {GameSprite::CENTER_LEFT, {0, -4}},   {GameSprite::CENTER_RIGHT, {-15, -4}},
                        {GameSprite::CENTER, {-7, -4}}};
  sprite->setSprite("test/pic15x9.png");
  for (const Case& c : cases) {
    sprite->setSpriteOffset(c.anchor, {0, 0});
    EXPECT_EQ(sprite->getSprite()->position(), c.at) << "anchor " << c.anchor;
  }
}

TEST_F(SpriteTest, ScaledPictureWithAFractionalOffset) {
  sprite->setSprite("test/pic10x10.png");
  sprite->setSpriteScale(2);
  sprite->setSpriteOffset(GameSprite::TOP_RIGHT, {2.5f, 0});
  // At scale 2 the picture is 20 x 20, so its top right corner asks for (-20, -20); adding the
  // offset (2.5, 0) gives (-17.5, -20). The fraction in the offset survives.
  EXPECT_EQ(sprite->getSprite()->position(), engine::Vec2(-17.5f, -20));
  EXPECT_EQ(sprite->getScale(), 1);  // the object itself is not scaled
  // Each half of the pair keeps the other.
  sprite->setSpriteOffset(GameSprite::BOTTOM_LEFT);
  EXPECT_EQ(sprite->getSprite()->position(), engine::Vec2(2.5f, 0));
  sprite->setSpriteOffset(Vec2f(1, 1));
  EXPECT_EQ(sprite->getSpriteAnchor(), GameSprite::BOTTOM_LEFT);
  EXPECT_EQ(sprite->getSpriteOffset(), Vec2f(1, 1));
  sprite->setSpriteScaleY(1);
  sprite->setSpriteOffset(GameSprite::TOP_LEFT);
  // The scale is now 2 across and 1 down, so the height is 10 again: (0, -10) plus the kept offset
  // (1, 1) is (1, -9). The untransformed width stays 10 whatever the scale.
  EXPECT_EQ(sprite->getSprite()->position(), engine::Vec2(1, -9));
  EXPECT_EQ(sprite->getUntrasformedSize().width, 10);
}

// Frames are gathered by counting up from 0000 until a number is missing. With 0002 absent the
// animation has two pictures, and the last one stays on show after the end.
TEST_F(SpriteTest, AnimationStopsAtAGapInTheNumbers) {
  sprite->setAnimation("test/hit", false, kDelay, {0, 0});
  EXPECT_EQ(shownFrame(), "test/hit0000.png");  // the first frame shows at once
  frames(2);
  EXPECT_EQ(shownFrame(), "test/hit0001.png");
  frames(2);  // two frames of 0.125 s: over after 0.25 s
  EXPECT_EQ(finishedAt, (std::vector<int>{4}));
  frames(4);
  EXPECT_EQ(shownFrame(), "test/hit0001.png");  // 0003 was never part of it
  EXPECT_EQ(finishedAt.size(), 1u);
}

TEST_F(SpriteTest, MissingFirstFrameLogsAndKeepsThePicture) {
  sprite->setSprite("test/pic15x9.png");
  sprite->setAnimation("test/none", true, kDelay, {0, 0});
  EXPECT_EQ(shownFrame(), "test/pic15x9.png");
  EXPECT_NE(std::find(logLines.begin(), logLines.end(), "Frame error:test/none"), logLines.end());
  // Updates must also work when no animation could be started.
  frames(3);
}

// Calling setAutoRemove twice must not remove the sprite twice. The end is reported in the same
// frame in which the sprite leaves its parent.
TEST_F(SpriteTest, OneShotWithAutoRemoveLeavesItsParentOnce) {
  std::weak_ptr<GameSprite> weakSprite = sprite;
  sprite->setAutoRemove();
  sprite->setAutoRemove();  // replaces the first registration
  sprite->setAnimation("test/run", false, kDelay, {0, 0});
  frames(7);
  EXPECT_TRUE(finishedAt.empty());
  EXPECT_EQ(parent->getChildIndex(sprite), 0);
  frames(1);  // 4 frames of 0.125 s end in frame 8
  EXPECT_EQ(finishedAt, (std::vector<int>{8}));
  EXPECT_EQ(parent->getChildIndex(sprite), -1);
  EXPECT_EQ(sprite->getParent(), nullptr);
  sprite.reset();
  EXPECT_FALSE(weakSprite.expired());  // the parent keeps it until its next update
  frames(1);
  EXPECT_TRUE(weakSprite.expired());
}

TEST_F(SpriteTest, DoubleSpeedHalvesTheTime) {
  sprite->setAnimation("test/run", false, kDelay, {0, 0});
  // Set after the animation has started, so it has to act on the one already running: 8 frames
  // shrink to 4.
  sprite->setAnimationSpeed(2);
  frames(4);
  EXPECT_EQ(finishedAt, (std::vector<int>{4}));
}

TEST_F(SpriteTest, SetSpriteStopsAOneShotWithoutReportingIt) {
  sprite->setAnimation("test/run", false, kDelay, {0, 0});
  frames(3);
  sprite->setSprite("test/pic10x10.png");
  // Runs well past frame 8, where the one-shot would have ended, to show that the stopped
  // animation neither reports nor changes the picture later.
  frames(20);
  EXPECT_TRUE(finishedAt.empty());
  EXPECT_EQ(shownFrame(), "test/pic10x10.png");
  sprite->setAnimationSpeed(3);  // nothing runs: nothing happens
}

// One round takes 4 frames, so 40 frames are ten rounds. The single running action shows that
// rounds do not pile up.
TEST_F(SpriteTest, LoopNeverReportsAnEnd) {
  sprite->setAnimation("test/hit", true, kDelay, {0, 0});
  frames(40);
  EXPECT_TRUE(finishedAt.empty());
  EXPECT_EQ(sprite->getSprite()->runningActionCount(), 1u);
}

// A one-shot whose pictures are missing must still report its end, or an auto-remove sprite would
// stay in the tree for good.
TEST_F(SpriteTest, OneShotWithoutFramesStillEnds) {
  sprite->setAutoRemove();
  sprite->setAnimation("test/none", false, kDelay, {0, 0});
  frames(2);
  EXPECT_EQ(finishedAt.size(), 1u);
  EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(SpriteTest, LooksForwardToTheEngineSprite) {
  EXPECT_EQ(sprite->getNode()->name(), "GameSprite");
  EXPECT_EQ(sprite->getSprite()->parent(), sprite->getNode());
  EXPECT_EQ(sprite->getSprite()->anchorPoint(), engine::Vec2(0, 0));
  EXPECT_EQ(GameObject::fromNode(sprite->getNode()), sprite);
  // Opacity keeps the low byte and does not clamp: 0x1ff becomes 0xff, and 0x180 becomes 0x80,
  // where clamping would give 255.
  sprite->setOpacity(0x1ff);
  EXPECT_EQ(sprite->getSprite()->opacity(), 255);
  sprite->setOpacity(0x180);
  EXPECT_EQ(sprite->getSprite()->opacity(), 0x80);
  sprite->setVertexColor(1, 2, 3);
  EXPECT_EQ(sprite->getSprite()->color(), (engine::Color3B{1, 2, 3}));
  sprite->setFlipX(true);
  EXPECT_TRUE(sprite->getSprite()->isFlippedX());
  sprite->setSpriteSkewX(10);
  EXPECT_EQ(sprite->getSprite()->rotationSkewX(), 10);
}

}  // namespace
