// The quad particle system: emission over its duration, the pool limit,
// motion, position types, the post-step hook, and drawing.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/HeapCounter.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/ParticleSystemQuad.h"

namespace engine::test {
namespace {

// Steps small particle systems by hand, mostly in sixtieths of a second, and compares the live
// count, motion, size and colour with values worked out beforehand. The emitter() helper builds
// the systems. Tests that need an exact set of particles give it a rate of 0 and call
// addParticle(), while the counting tests let step() do the emitting. Where the result is a
// picture, paint() draws into the fixture's 64 x 64 output and at() reads single pixels back.
class ParticleTest : public RenderFixture {};

// total is the size of the pool, not a number to emit. With a rate of 0 the pool is filled by
// addParticle() alone.
std::shared_ptr<ParticleSystemQuad> emitter(float rate, float life, float duration, int total) {
  auto p = std::make_shared<ParticleSystemQuad>(total);
  p->setEmissionRate(rate);
  p->setLife(life);
  p->setDuration(duration);
  return p;
}

// Ten a second, living one second, settle at 10 x 1 = 10 alive. Emission ends at 2 s, so at 2.6 s
// only those born after 1.6 s remain, about 4, and by 3.2 s the last one has expired.
TEST_F(ParticleTest, CountFollowsRateLifeAndDuration) {
  auto p = emitter(10, 1.0f, 2.0f, 100);
  struct Mark {
    float time;
    int low, high;
    bool active;
  };
  const Mark marks[] = {{0.5f, 4, 5, true},   {1.0f, 9, 10, true}, {1.9f, 9, 10, true},
                        {2.1f, 9, 10, false}, {2.6f, 3, 6, false}, {3.2f, 0, 0, false}};
  float t = 0.0f;
  const float dt = 1.0f / 60.0f;
  for (const Mark& m : marks) {
    // Time runs on from mark to mark. Half a step of slack keeps rounding in t from adding a step:
    // 0.5 s is reached after 30.
    while (t + dt / 2 < m.time) {
      p->step(dt);
      t += dt;
    }
    SCOPED_TRACE(m.time);
    EXPECT_GE(p->particleCount(), m.low);
    EXPECT_LE(p->particleCount(), m.high);
    EXPECT_EQ(p->isActive(), m.active);
  }
}

TEST_F(ParticleTest, EndlessEmitterKeepsGoingUntilStopped) {
  auto p = emitter(20, 0.5f, ParticleSystemQuad::kEndless, 100);
  for (int i = 0; i < 600; ++i) p->step(1.0f / 60.0f);
  EXPECT_TRUE(p->isActive());
  // 20 a second x 0.5 s of life = 10 alive.
  EXPECT_NEAR(p->particleCount(), 10, 1);
  p->stop();
  EXPECT_FALSE(p->isActive());
  // 40 steps are 0.67 s, longer than a life, so whatever was alive at stop() has expired.
  for (int i = 0; i < 40; ++i) p->step(1.0f / 60.0f);
  EXPECT_EQ(p->particleCount(), 0);
  p->reset();
  EXPECT_TRUE(p->isActive());
  for (int i = 0; i < 30; ++i) p->step(1.0f / 60.0f);
  EXPECT_GT(p->particleCount(), 0);
}

TEST_F(ParticleTest, PoolLimitAndAddingOneParticle) {
  auto p = emitter(0, 5.0f, ParticleSystemQuad::kEndless, 3);
  EXPECT_TRUE(p->addParticle());
  EXPECT_TRUE(p->addParticle());
  EXPECT_TRUE(p->addParticle());
  EXPECT_FALSE(p->addParticle());  // full: quietly refused
  EXPECT_EQ(p->particleCount(), 3);
  auto fast = emitter(1000, 5.0f, ParticleSystemQuad::kEndless, 7);
  // The rate alone would give 1000 x 0.5 = 500 particles in this one step; the pool cuts that to
  // 7.
  fast->step(0.5f);
  EXPECT_EQ(fast->particleCount(), 7);
}

TEST_F(ParticleTest, ParticlesMoveUnderSpeedAndGravity) {
  auto p = emitter(0, 10.0f, ParticleSystemQuad::kEndless, 1);
  p->setAngle(0);  // to the right
  p->setSpeed(60);
  p->setGravity({0, -30});
  p->setStartSize(4);
  p->setEndSize(8);
  ASSERT_TRUE(p->addParticle());
  for (int i = 0; i < 60; ++i) p->step(1.0f / 60.0f);
  const Particle& q = p->particles()[0];
  // After one second x = 60 x 1 and y = -30 x 1 x 1 / 2 = -15. Summing sixty separate steps may
  // land about 0.25 off the exact curve, which the tolerance on y takes in.
  EXPECT_NEAR(q.position.x, 60.0f, 0.5f);
  EXPECT_NEAR(q.position.y, -15.0f, 0.6f);
  EXPECT_NEAR(q.size, 4.4f, 0.05f);  // a tenth of the way to 8
}

TEST_F(ParticleTest, RelativeParticlesFollowTheEmitterFreeOnesStay) {
  for (auto type : {ParticleSystemQuad::PositionType::Relative, ParticleSystemQuad::PositionType::Free}) {
    const bool relative = type == ParticleSystemQuad::PositionType::Relative;
    SCOPED_TRACE(relative ? "relative" : "free");
    auto p = emitter(0, 10.0f, ParticleSystemQuad::kEndless, 1);
    p->setPositionType(type);
    p->setStartSize(6);
    p->setPosition(10, 32);
    ASSERT_TRUE(p->addParticle());
    // The emitter moves after the particle is born and no step follows, so only the position type
    // can decide where it is drawn.
    p->setPosition(50, 32);
    paint(*p);
    EXPECT_TRUE(near(at(50, 32), relative ? kWhite : kBlack));
    EXPECT_TRUE(near(at(10, 32), relative ? kBlack : kWhite));
  }
}

TEST_F(ParticleTest, ClippedParticlesDrawTheSameWithNoHeapCallsOnceWarmedUp) {
  // Short-lived systems share their vertex buffers, and a clip refills its
  // own lists: frame after frame neither goes to the heap, and the clip
  // still holds (white inside the left half, black outside).
  auto stencil = DrawNode::create();
  stencil->drawSolidRect({0, 0}, {20, 64}, {1, 1, 1, 1});
  stencil->drawSolidRect({20, 40}, {32, 64}, {1, 1, 1, 1});
  auto clip = ClippingNode::create(stencil);
  std::vector<std::shared_ptr<ParticleSystemQuad>> systems;
  for (int i = 0; i < 3; ++i) {
    auto p = emitter(0, 10.0f, ParticleSystemQuad::kEndless, 4 + 8 * i);
    // A particle 12 wide around x = 16 covers 10 to 22, so the pixels checked at x = 21 are
    // covered and the stencil alone decides whether they show.
    p->setStartSize(12);
    p->setPosition(16, 16 + 16 * static_cast<float>(i));
    for (int k = 0; k < 4 + 8 * i; ++k) ASSERT_TRUE(p->addParticle());
    clip->addChild(p);
    systems.push_back(p);
  }
  for (int i = 0; i < 3; ++i) paint(*clip);
  std::uint64_t calls = 0;
  for (int i = 0; i < 3; ++i) {
    // The counter is read right around paint(), which keeps allocations made by the checks below
    // out of the sum.
    const std::uint64_t before = engine::heap::allocations();
    paint(*clip);
    calls += engine::heap::allocations() - before;
    EXPECT_TRUE(near(at(16, 16), kWhite));
    EXPECT_TRUE(near(at(21, 16), kBlack));  // right of the stencil's lower rectangle
    EXPECT_TRUE(near(at(21, 48), kWhite));  // inside its upper one
  }
  EXPECT_EQ(calls, 0u);
}

TEST_F(ParticleTest, PostStepHookSeesEveryStepAndMayChangeParticles) {
  auto p = emitter(0, 10.0f, ParticleSystemQuad::kEndless, 2);
  p->setAngle(-90);  // straight down
  p->setSpeed(100);
  ASSERT_TRUE(p->addParticle());
  int calls = 0;
  // A floor at y = -10 that bounces particles back at half speed.
  p->setPostStep([&](ParticleSystemQuad& system, float) {
    ++calls;
    for (Particle& q : system.particles()) {
      // A particle can still be below the floor one step after bouncing. Without the test on
      // direction it would be turned down again and slowed twice; with it, 100 down becomes 50 up
      // once.
      if (q.position.y < -10 && q.direction.y < 0) q.direction.y = -q.direction.y * 0.5f;
    }
  });
  for (int i = 0; i < 30; ++i) p->step(1.0f / 60.0f);
  EXPECT_EQ(calls, 30);
  EXPECT_NEAR(p->particles()[0].direction.y, 50.0f, 0.01f);
}

TEST_F(ParticleTest, AdditiveTexturedParticlesAddUp) {
  auto p = emitter(0, 10.0f, ParticleSystemQuad::kEndless, 2);
  p->setTexture(solidTexture(4, 4, kWhite));
  p->setStartColor({0.25f, 0.0f, 0.0f, 1.0f});
  p->setEndColor({0.25f, 0.0f, 0.0f, 1.0f});
  p->setStartSize(10);
  p->setBlendAdditive(true);
  p->setPositionType(ParticleSystemQuad::PositionType::Relative);
  p->setPosition(32, 32);
  ASSERT_TRUE(p->addParticle());
  ASSERT_TRUE(p->addParticle());
  paint(*p);
  // Each particle adds 0.25 x 255, about 64, so two give 128. Ordinary blending of an opaque
  // colour would leave 64.
  EXPECT_TRUE(near(at(32, 32), {128, 0, 0, 255}, 4));
}

}  // namespace
}  // namespace engine::test
