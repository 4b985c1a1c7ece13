// A zombie falling apart: the sprays, the darkening slide, the pieces going
// and the bursts of falling blood whose end ends the effect.
#include <gtest/gtest.h>

#include <string>

#include "EffectFixture.h"
#include "game/level/effects/ZombieDeath.h"
#include "game/level/effects/ZombieDeathData.h"
#include "game/core/GameState.h"

using namespace effects_test;
using vexlo::Vec2f;
using vexlo::plugin_Morvalen::ZombieDeath;
using vexlo::plugin_Morvalen::ZombieDeathData;

namespace {

// Hangs the effect under a standing sprite, itself under a root, and counts its end signals. Each
// frame() steps the particle systems found on the sprite and then updates the tree, so a particle
// object added during the update is first stepped in the next frame.
class ZombieDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sprite = makeStandingSprite();
    root->addChild(sprite);
    death = ZombieDeath::create(sprite.get(), {0, 13}, {1, 0});
    sprite->addChild(death, 0);
    // A counter instead of a flag, so that a second end signal would show up.
    token = death->onFinished.registerObserver([this] { ++finishedCount; });
    data = death->deathData();
  }
  // Gives an empty string when the machine has no current state, so loops waiting on a label end
  // then too.
  std::string state() const {
    auto* s = data->machine.getCurrentState();
    return s ? s->label : "";
  }
  void frame() { step(*root, *sprite); }

  std::shared_ptr<vexlo::GameObject> root = vexlo::GameObject::create();
  std::shared_ptr<vexlo::GameSprite> sprite;
  std::shared_ptr<ZombieDeath> death;
  // Belongs to the effect; the death member keeps it valid even after the sprite lets go of the
  // effect.
  ZombieDeathData* data = nullptr;
  std::shared_ptr<void> token;
  int finishedCount = 0;
};

TEST(ZombieDeathGrey, WrapsPastWhiteFarFromTheTarget) {
  struct Case {
    float deltaSquared;
    int grey;
  };
  // The grey is 255 × d / 25, cut to an integer and wrapped at 256, with negative input giving 0.
  // For 26 that is 265, which wraps to 9; for 49 it is 499, which wraps to 243.
  for (const Case& c : {Case{0, 0}, Case{-4, 0}, Case{1, 10}, Case{25, 255}, Case{26, 9}, Case{49, 243}})
    EXPECT_EQ(ZombieDeathData::slideGrey(c.deltaSquared), c.grey) << c.deltaSquared;
}

TEST_F(ZombieDeathTest, SpraysBloodAlongAndAgainstTheSlash) {
  EXPECT_EQ(death->getNode()->name(), "ZombieDeath");
  ASSERT_TRUE(data->sprayA && data->sprayB);
  EXPECT_FLOAT_EQ(data->sprayA->getAngle(), 0.0f);
  EXPECT_FLOAT_EQ(data->sprayB->getAngle(), 180.0f);
  for (const auto& spray : {data->sprayA, data->sprayB}) {
    EXPECT_EQ(spray->getParent(), sprite);
    EXPECT_EQ(spray->getOrder(), 1);
    EXPECT_EQ(spray->getPosition(), Vec2f(0, 13));
    EXPECT_EQ(spray->getTotalParticles(), 20);
    EXPECT_FLOAT_EQ(spray->getDuration(), 0.15f);
    EXPECT_EQ(spray->getStartColor(), vexlo::Color4f(0, 0, 0, 1));
    EXPECT_TRUE(spray->isAutoRemoveOnFinish());
  }
  // The upper piece slides 7 pixels along the slash, no extra offset.
  EXPECT_EQ(data->slidingPiece, data->clipB.get());
  EXPECT_NEAR(data->slideTarget.x, 7.0f, 1e-5f);
  EXPECT_NEAR(data->slideTarget.y, 0.0f, 1e-5f);
}

TEST_F(ZombieDeathTest, PiecesDarkenGoBlackVanishAndTheFirstBurstEndsTheEffect) {
  // The colour follows the distance before this frame's move, so the full 7 pixels still count.
  frame();
  // 7 pixels to go in the first frame: 255 × 49 / 25 wraps to 243.
  EXPECT_EQ(data->pieceA->color(), (engine::Color3B{243, 243, 243}));
  EXPECT_EQ(data->pieceB->color(), (engine::Color3B{243, 243, 243}));

  // Starts at 1 for the frame already run. The limit of 600 keeps a slide that never arrives from
  // hanging the test.
  int frames = 1;
  while (state() == "slideDown" && frames < 600) {
    frame();
    ++frames;
  }
  ASSERT_EQ(state(), "explode");
  EXPECT_EQ(data->pieceA->color(), (engine::Color3B{0, 0, 0}));
  EXPECT_EQ(data->pieceB->color(), (engine::Color3B{0, 0, 0}));
  ASSERT_TRUE(data->clipA && data->clipB);
  EXPECT_EQ(death->getNode()->children().size(), 2u);

  // The bursts: a quarter of the way from each centre to the other, 5 lower.
  ASSERT_TRUE(data->burstA && data->burstB);
  // The cut at y 13 puts the centres at 6.5 and 21.5, 15 apart, so a quarter is 3.75. The bursts
  // start at 5.25 and 12.75.
  EXPECT_NEAR(data->burstA->getSourcePosition().y, 6.5f + 3.75f - 5.0f, 1e-4f);
  EXPECT_NEAR(data->burstB->getSourcePosition().y, 21.5f - 3.75f - 5.0f, 1e-4f);
  for (const auto& burst : {data->burstA, data->burstB}) {
    EXPECT_EQ(burst->getParent(), sprite);
    // All 15 particles exist as soon as the state is entered, before the bursts have had a
    // particle step.
    EXPECT_EQ(burst->getCurrentNumberOfParticles(), 15);
    EXPECT_EQ(burst->getGravity(), Vec2f(0, -200));
    EXPECT_TRUE(burst->getSystem()->isBarrierEnabled());
  }

  // The black pieces stay for the frame in which the bursts start and are dropped in the next one.
  frame();
  EXPECT_FALSE(data->clipA);
  EXPECT_FALSE(data->clipB);
  EXPECT_TRUE(death->getNode()->children().empty());

  // Time is counted from the start of the bursts, so the frame just run is included.
  float t = kFrame;
  while (finishedCount == 0 && t < 3.0f) {
    frame();
    t += kFrame;
  }
  EXPECT_EQ(finishedCount, 1);
  // Particles live 1.25 s ± 0.25 s.
  EXPECT_GE(t, 1.0f);
  EXPECT_LE(t, 1.5f + 2 * kFrame);
  EXPECT_EQ(data->burstA->getParent(), nullptr);
  // Two seconds exceed the longest particle life of 1.5, so the other burst has ended as well and
  // must not signal again.
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(finishedCount, 1);
}

}  // namespace
