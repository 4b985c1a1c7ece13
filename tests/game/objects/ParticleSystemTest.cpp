// The particle object: engine set-up, the texture look-up, auto-remove and
// the barrier bounce.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/base/Paths.h"
#include "engine/render/TextureCache.h"
#include "game/extensions/VexloParticleSystemQuad.h"
#include "game/objects/GameObjectData.h"
#include "game/objects/GameParticleSystem.h"

using namespace vexlo;

namespace {

// Has no exact binary form, so the sums of many frames below are compared with a tolerance.
constexpr float kFrame = 1.0f / 60.0f;

// One frame as the game runs it: the engine steps the emitter, then the
// object tree updates.
void frame(GameObject& parent, GameParticleSystem& system, float dt = kFrame) {
  system.getSystem()->step(dt);
  parent.update(dt);
}

}  // namespace

TEST(GameParticleSystem, IsSetUpAsTheGameExpects) {
  auto ps = GameParticleSystem::create(20);
  VexloParticleSystemQuad* node = ps->getSystem();
  // The typed pointer and the base object's node are the same node, so stepping the one moves what
  // the tree displays.
  EXPECT_EQ(ps->getData()->node.get(), node);
  EXPECT_EQ(node->name(), "GameParticleSystem");
  EXPECT_EQ(node->totalParticles(), 20);
  EXPECT_EQ(node->positionType(), engine::ParticleSystemQuad::PositionType::Relative);
  EXPECT_EQ(ps->getGravity(), Vec2f(0, 0));
  EXPECT_FALSE(node->isBarrierEnabled());
  EXPECT_FALSE(ps->isAutoRemoveOnFinish());
  EXPECT_EQ(GameObject::fromNode(node), ps);
  ps->setStartColor(Color4f(0, 0, 0, 1));
  EXPECT_EQ(ps->getStartColor(), Color4f(0, 0, 0, 1));
  ps->setSourcePositionVar(Vec2f(5, 5));
  EXPECT_EQ(ps->getSourcePositionVar(), Vec2f(5, 5));
}

// Asks for 20 particles with room for 15; the five too many are dropped without an error. No step
// runs in between, so none can have died before the count.
TEST(GameParticleSystem, BurstStopsSilentlyAtTheCapacity) {
  auto ps = GameParticleSystem::create(15);
  ps->setLife(1.0f);
  ps->burstParticles(20);
  EXPECT_EQ(ps->getCurrentNumberOfParticles(), 15);
}

// Writes its own 4 x 4 picture into the build directory, so the test needs no game assets.
TEST(GameParticleSystem, TextureIsLoadedOnceAndSampledNearest) {
  const auto dir = std::filesystem::path(MORVALEN_BUILD_DIR) / "test-data" / "particle-assets";
  std::filesystem::create_directories(dir / "particle");
  SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(square, nullptr);
  SDL_FillRect(square, nullptr, 0xffffffffu);
  ASSERT_EQ(IMG_SavePNG(square, (dir / "particle" / "dot.png").string().c_str()), 0);
  SDL_FreeSurface(square);
  // Must come before setTexture, which looks for the bare name in the particle folder of this
  // directory.
  engine::paths::setAssetsDir(dir);

  auto a = GameParticleSystem::create(5);
  auto b = GameParticleSystem::create(5);
  a->setTexture("dot.png");
  ASSERT_NE(a->getSystem()->texture(), nullptr);
  EXPECT_EQ(a->getSystem()->texture()->filter(), engine::TextureFilter::Nearest);
  // The second call finds it in the cache even once the file is gone.
  std::filesystem::remove(dir / "particle" / "dot.png");
  // With the file deleted, a second load from disk would fail, so an equal texture pointer proves
  // that the cache answered.
  b->setTexture("dot.png");
  EXPECT_EQ(b->getSystem()->texture(), a->getSystem()->texture());
  EXPECT_EQ(engine::TextureCache::shared().find("particle/dot.png"), a->getSystem()->texture());
}

// Emitting for 0.5 s with a life of 0.2 s puts the removal near 0.7 s. The emitter going quiet is
// not enough: the object must wait until the last particle has died too.
TEST(GameParticleSystem, AutoRemoveWaitsForTheEmitterAndItsLastParticle) {
  auto parent = GameObject::create();
  auto ps = GameParticleSystem::create(50);
  parent->addChild(ps, 1);
  ps->setDuration(0.5f);
  ps->setEmissionRate(60.0f);
  ps->setLife(0.2f);
  ps->setAutoRemoveOnFinish(true);
  int finished = 0;
  float finishedAt = -1.0f;
  float clock = 0.0f;
  float stoppedAt = -1.0f;
  float lastAliveAt = -1.0f;
  // The observer reads the clock of the current frame and checks that the object is still child 0,
  // so listeners can still use its place in the tree.
  auto token = ps->onFinished.registerObserver([&] {
    ++finished;
    finishedAt = clock;
    EXPECT_EQ(parent->getChildIndex(ps), 0);  // fired just before leaving
  });
  std::weak_ptr<GameParticleSystem> weak = ps;
  // Ends as soon as the object has left its parent; the 120 frames, about 2 s, just keep a failing
  // test from looping forever.
  for (int i = 0; i < 120 && parent->getChildIndex(ps) >= 0; ++i) {
    ps->getSystem()->step(kFrame);
    clock += kFrame;
    if (stoppedAt < 0.0f && !ps->isActive()) stoppedAt = clock;
    // Sampled after the step and before the update, so it holds the last frame with a living
    // particle. The next frame has none and its update fires onFinished, which is why finishedAt
    // is one kFrame later.
    if (ps->getCurrentNumberOfParticles() > 0) lastAliveAt = clock;
    parent->update(kFrame);
  }
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(parent->getChildIndex(ps), -1);
  EXPECT_FALSE(ps->getParent());
  // The emitter stopped at 0.5 s; the last particle died 0.2 s later; the
  // update of the first frame with neither removed it.
  EXPECT_NEAR(stoppedAt, 0.5f, 2 * kFrame);
  EXPECT_GT(finishedAt, lastAliveAt);
  EXPECT_NEAR(finishedAt, lastAliveAt + kFrame, 1e-4f);
  EXPECT_NEAR(finishedAt, 0.7f, 3 * kFrame);
  // Kept alive by the parent until its next update, then released.
  ps.reset();
  EXPECT_FALSE(weak.expired());
  parent->update(kFrame);
  EXPECT_TRUE(weak.expired());
}

// 30 frames are 0.5 s, ten times the duration, so the emitter is long done. Without auto-remove
// onFinished stays silent as well.
TEST(GameParticleSystem, WithoutAutoRemoveItStays) {
  auto parent = GameObject::create();
  auto ps = GameParticleSystem::create(5);
  parent->addChild(ps);
  ps->setDuration(0.05f);
  int finished = 0;
  auto token = ps->onFinished.registerObserver([&] { ++finished; });
  for (int i = 0; i < 30; ++i) frame(*parent, *ps);
  EXPECT_FALSE(ps->isActive());
  EXPECT_EQ(parent->getChildIndex(ps), 0);
  EXPECT_EQ(finished, 0);
}

// From height 5 at 100 units a second the particle drops about 1.67 a frame and crosses the line
// after three or four frames. The bounce turns -100 into 100 and the factor 0.5 leaves 50.
TEST(GameParticleSystem, ParticleFallingOntoTheBarrierBouncesAtHalfSpeed) {
  auto ps = GameParticleSystem::create(1);
  ps->setSpeed(100.0f);
  ps->setAngle(-90.0f);  // straight down
  ps->setLife(10.0f);
  ps->setSourcePosition(Vec2f(0, 5));
  ps->setBarrier(Vec2f(0, 0), Vec2f(0, 3), 0.5f);  // normalised to (0, 1)
  EXPECT_EQ(ps->getSystem()->getBarrierNormal().y, 1.0f);
  ps->burstParticles(1);
  ASSERT_EQ(ps->getCurrentNumberOfParticles(), 1);
  // A reference, so the loop sees the new position and direction after each step without fetching
  // the particle again.
  const engine::Particle& p = ps->getSystem()->particles()[0];
  ASSERT_NEAR(p.direction.y, -100.0f, 1e-3f);
  bool bounced = false;
  for (int i = 0; i < 30 && !bounced; ++i) {
    // Read before the step: together with the position afterwards it shows that the bounce happens
    // in the very step that crosses the line.
    const bool wasAbove = p.position.y >= 0.0f;
    ps->getSystem()->step(kFrame);
    if (p.position.y < 0.0f) {
      ASSERT_TRUE(wasAbove);  // this is the first step below the line
      EXPECT_NEAR(p.direction.y, 50.0f, 1e-3f);
      EXPECT_NEAR(p.direction.x, 0.0f, 1e-3f);
      bounced = true;
    } else {
      EXPECT_LT(p.direction.y, 0.0f);
    }
  }
  ASSERT_TRUE(bounced);
  // Moving away from the line now: no second bounce while it climbs back.
  const float vy = p.direction.y;
  // At 50 units a second it climbs about 0.83 a frame and may still be below the line here. A
  // bounce decided by position alone would turn it again.
  ps->getSystem()->step(kFrame);
  EXPECT_NEAR(p.direction.y, vy, 1e-3f);
}

// A life of 10 s keeps the particle alive through the 10 frames, so entry 0 still describes it.
// With the barrier in force its direction would have turned upward.
TEST(GameParticleSystem, RemovedBarrierLetsParticlesThrough) {
  auto ps = GameParticleSystem::create(1);
  ps->setSpeed(100.0f);
  ps->setAngle(-90.0f);
  ps->setLife(10.0f);
  ps->setBarrier(Vec2f(0, 0), Vec2f(0, 1), 0.5f);
  ps->removeBarrier();
  ps->burstParticles(1);
  for (int i = 0; i < 10; ++i) ps->getSystem()->step(kFrame);
  EXPECT_LT(ps->getSystem()->particles()[0].direction.y, 0.0f);
}
