// The colour manager's timing (read-back, transitions, dirty frames) and its
// processor-side grading, with tables registered straight into the texture
// cache so no asset pack is needed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "game/core/grading/ColorPresetTable.h"
#include "game/core/grading/GameColorManager.h"
#include "game/core/grading/GameColorManagerData.h"
#include "game/core/grading/SheetGrader.h"

using vexlo::Color4b;
using vexlo::ColorPresetTable;
using vexlo::GameColorManager;

namespace {

// One 60 Hz frame. The durations below count in these steps: 0.5 s is 30 of them, 0.1 s is 6.
constexpr float kFrame = 1.0f / 60.0f;

// Starts from the identity table and flips the three colour bytes of each texel, leaving alpha
// alone, so a channel of 200 grades to 55.
std::vector<std::uint8_t> invertPixels() {
  std::vector<std::uint8_t> rgba = ColorPresetTable::identity().pixels();
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>(255 - rgba[i + c]);
  }
  return rgba;
}

// With the same colour in every texel, any input grades to that colour, which makes the result
// independent of the lookup position.
std::vector<std::uint8_t> flatPixels(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgba(256 * 16 * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = r;
    rgba[i + 1] = g;
    rgba[i + 2] = b;
    rgba[i + 3] = 255;
  }
  return rgba;
}

// The key is the same string the tests later give to addColorPreset as the picture's path, which
// is how the manager finds the table without a file.
void cacheTable(const std::string& key, std::vector<std::uint8_t> rgba) {
  engine::TextureCache::shared().add(key, engine::Texture::fromPixels(256, 16, std::move(rgba), key));
}

class ColorManagerTest : public ::testing::Test {
 protected:
  // The texture cache is shared by the whole process, so filling it once serves every test of the
  // suite.
  static void SetUpTestSuite() {
    cacheTable("test-cc/identity.png", ColorPresetTable::identity().pixels());
    cacheTable("test-cc/invert.png", invertPixels());
    cacheTable("test-cc/black.png", flatPixels(0, 0, 0));
    cacheTable("test-cc/red.png", flatPixels(200, 10, 20));
  }
  // The active renderer is global state. Clearing it first makes each test start in the mode where
  // presets are read back at the next update.
  void SetUp() override { engine::Renderer::setActive(nullptr); }

  // Registers the test presets and lets them load (no renderer: they are read
  // back at the next update).
  void loadPresets() {
    manager.addColorPreset("default", "test-cc/identity.png");
    manager.addColorPreset("invert", "test-cc/invert.png");
    manager.addColorPreset("black", "test-cc/black.png");
    manager.addColorPreset("red", "test-cc/red.png");
    manager.update(kFrame);
    ASSERT_TRUE(manager.isLoadReady());
  }

  // These three read the manager's live data, so a call after an update shows that update's
  // result.
  float amount() { return manager.getData()->transitionAmmount; }
  const std::string& current() { return manager.getData()->currentPreset; }
  const std::string& target() { return manager.getData()->transitionPreset; }

  GameColorManager manager;
};

}  // namespace

TEST_F(ColorManagerTest, LoadIsReadyWithNothingRegistered) {
  EXPECT_TRUE(manager.isLoadReady());
}

TEST_F(ColorManagerTest, PresetIsReadBackOnlyAfterARenderedFrame) {
  // A software renderer drawing into a surface in memory lets frames run without a window.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 240, 350, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr);
  {
    engine::Renderer renderer(sdl);
    engine::Renderer::setActive(&renderer);
    manager.addColorPreset("default", "test-cc/identity.png");
    EXPECT_FALSE(manager.isLoadReady());
    manager.update(kFrame);  // updates alone do not render
    manager.update(kFrame);
    EXPECT_FALSE(manager.isLoadReady());
    renderer.beginFrame({240, 350});
    renderer.endFrame();
    // The frame itself did the read-back: readiness changes here with no further update.
    EXPECT_TRUE(manager.isLoadReady());
    // The lookup by preset name keeps the input's alpha of 40, whereas getTransformedColor returns
    // 255.
    EXPECT_EQ(manager.getTransformedColorFromPreset(Color4b(12, 200, 99, 40), "default"),
              Color4b(12, 200, 99, 40));
    // The global pointer must be cleared before the renderer leaves this scope, or it would be
    // left dangling.
    engine::Renderer::setActive(nullptr);
  }
  // The engine's renderer has already been destroyed with its block. The SDL renderer goes next,
  // and the surface it draws into last.
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

TEST_F(ColorManagerTest, ManagerDeletedBeforeThePassIsNotTouched) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr);
  {
    engine::Renderer renderer(sdl);
    engine::Renderer::setActive(&renderer);
    {
      // This manager dies at the end of the block with its read-back still queued, so the queued
      // work outlives the object it was meant for.
      GameColorManager shortLived;
      shortLived.addColorPreset("default", "test-cc/identity.png");
    }
    renderer.beginFrame({240, 350});  // runs the queued read-back: must not crash
    renderer.endFrame();
    engine::Renderer::setActive(nullptr);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

TEST_F(ColorManagerTest, WithoutARendererPresetsArriveAtTheNextUpdate) {
  manager.addColorPreset("default", "test-cc/identity.png");
  EXPECT_FALSE(manager.isLoadReady());
  manager.update(kFrame);
  EXPECT_TRUE(manager.isLoadReady());
}

TEST_F(ColorManagerTest, RegisteringANameTwiceKeepsTheFirstPicture) {
  manager.addColorPreset("p", "test-cc/identity.png");
  // Had this second picture won, the colour below would come out as (245, 235, 225, 40).
  manager.addColorPreset("p", "test-cc/invert.png");
  manager.update(kFrame);
  EXPECT_TRUE(manager.isLoadReady());
  EXPECT_EQ(manager.getTransformedColorFromPreset(Color4b(10, 20, 30, 40), "p"), Color4b(10, 20, 30, 40));
}

// The second registration is read back in the render pass, before the
// first (made while nothing was drawing) at the next update: the first
// still wins, as it did in the table of targets.
TEST_F(ColorManagerTest, NameRegisteredTwiceKeepsTheFirstPictureWhateverIsReadBackFirst) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr);
  {
    engine::Renderer renderer(sdl);
    manager.addColorPreset("p", "test-cc/identity.png");
    engine::Renderer::setActive(&renderer);
    manager.addColorPreset("p", "test-cc/invert.png");
    renderer.beginFrame({240, 350});
    renderer.endFrame();
    manager.update(kFrame);
    EXPECT_TRUE(manager.isLoadReady());
    EXPECT_EQ(manager.getTransformedColorFromPreset(Color4b(10, 20, 30, 40), "p"), Color4b(10, 20, 30, 40));
    // The duplicate must not leave an extra entry behind either: one target and one image for the
    // one name.
    EXPECT_EQ(manager.getData()->presetTargets.size(), 1u);
    EXPECT_EQ(manager.getData()->presetImages.size(), 1u);
    engine::Renderer::setActive(nullptr);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

TEST_F(ColorManagerTest, MissingPictureLoadsAsATableThatChangesNothing) {
  // A failed load still counts as finished, so one absent picture cannot hold back readiness, and
  // with it the changes that wait for it.
  manager.addColorPreset("gone", "test-cc/does-not-exist.png");
  manager.update(kFrame);
  EXPECT_TRUE(manager.isLoadReady());
  EXPECT_EQ(manager.getTransformedColorFromPreset(Color4b(1, 2, 3, 4), "gone"), Color4b(1, 2, 3, 4));
}

TEST_F(ColorManagerTest, TransformedColorBlendsBothPresetsWithAlpha255) {
  loadPresets();
  manager.setColorPreset("default");
  manager.setTransitionPreset("invert");
  struct Case {
    float t;
    Color4b in;
    Color4b out;
  };
  const Case cases[] = {
      {0.0f, Color4b(200, 100, 0, 0), Color4b(200, 100, 0, 255)},
      {1.0f, Color4b(200, 100, 0, 17), Color4b(55, 155, 255, 255)},
      // 200 + 0.5 * (55 - 200) = 127.5 -> 127; 100 + 0.5 * 55 = 127.5 -> 127
      {0.5f, Color4b(200, 100, 0, 128), Color4b(127, 127, 127, 255)},
      {0.25f, Color4b(0, 0, 0, 255), Color4b(63, 63, 63, 255)},
  };
  for (const Case& c : cases) {
    // No update is needed in between: the colour query uses the new amount at once. In the last
    // case 0.25 * 255 = 63.75 is cut to 63.
    manager.setTransitionAmmount(c.t);
    EXPECT_EQ(manager.getTransformedColor(c.in), c.out) << c.t;
  }
  // An unknown preset on one side leaves the colour as it is there.
  manager.setColorPreset("nobody");
  // Amount 0 gives the whole weight to the unknown preset, so "invert" has no influence and alpha
  // alone changes, from 6 to 255.
  manager.setTransitionAmmount(0.0f);
  EXPECT_EQ(manager.getTransformedColor(Color4b(9, 8, 7, 6)), Color4b(9, 8, 7, 255));
}

TEST_F(ColorManagerTest, HalfSecondTransitionStepsByOneThirtiethAndEndsTheFrameAfter) {
  loadPresets();
  manager.setColorPreset("default");
  manager.setTransitionPreset("default");
  manager.update(kFrame);
  manager.enqueueTransition("black", 0.5f);
  EXPECT_EQ(target(), "black");  // set at once on an empty queue
  // Each update shows the amount for the time elapsed before its own step, so the first gives 0
  // and the thirtieth 29/30.
  for (int frame = 0; frame < 30; ++frame) {
    manager.update(kFrame);
    EXPECT_NEAR(amount(), frame / 30.0f, 1e-5f) << frame;
    EXPECT_EQ(current(), "default") << frame;
    EXPECT_TRUE(manager.isDirty()) << frame;
  }
  // 30 frames of 1/60 s have reached 0.5 s: this update completes it.
  manager.update(kFrame);
  EXPECT_EQ(current(), "black");
  // On completion the target becomes the current preset and the amount falls back to 0, so the
  // picture stays black.
  EXPECT_EQ(amount(), 0.0f);
  EXPECT_TRUE(manager.isDirty());
  EXPECT_TRUE(manager.getData()->transitions.empty());
  EXPECT_EQ(manager.getData()->transitionElapsed, 0.0f);
  // Completing the transition marked one frame dirty. With the queue empty, this update has
  // nothing left to apply.
  manager.update(kFrame);
  EXPECT_FALSE(manager.isDirty());
  EXPECT_EQ(manager.getTransformedColor(Color4b(90, 90, 90, 90)), Color4b(0, 0, 0, 255));
}

TEST_F(ColorManagerTest, ShortHitTransitionCompletesInTheSecondUpdate) {
  loadPresets();
  manager.setColorPreset("default");
  manager.enqueueTransition("red", 0.01f);
  EXPECT_EQ(target(), "red");
  // The duration is shorter than a frame, yet amount 0 is still shown once; the second update
  // finds 1/60 s elapsed, past 0.01 s, and completes.
  manager.update(kFrame);
  EXPECT_EQ(amount(), 0.0f);
  EXPECT_EQ(current(), "default");
  manager.update(kFrame);
  EXPECT_EQ(current(), "red");
  EXPECT_EQ(amount(), 0.0f);
}

TEST_F(ColorManagerTest, ZeroDurationEndsAtTheFirstUpdate) {
  loadPresets();
  manager.setColorPreset("default");
  // An elapsed time of 0 already reaches this duration, so the frame at amount 0 that the short
  // hit shows is skipped.
  manager.enqueueTransition("invert", 0.0f);
  manager.update(kFrame);
  EXPECT_EQ(current(), "invert");
}

TEST_F(ColorManagerTest, BackToBackTransitionsRunInTurn) {
  loadPresets();
  manager.setColorPreset("default");
  manager.enqueueTransition("red", 0.01f);
  manager.enqueueTransition("invert", 0.1f);
  EXPECT_EQ(target(), "red");  // the second waits its turn
  manager.update(kFrame);      // amount 0 of the first
  manager.update(kFrame);      // the first completes
  EXPECT_EQ(current(), "red");
  EXPECT_EQ(target(), "invert");
  // The update that finishes the first transition also removes it from the queue and sets the
  // second one's target, with no idle frame between.
  EXPECT_EQ(manager.getData()->transitions.size(), 1u);
  // 0.1 s at 1/60 s: amounts 0, 1/6 ... 5/6, then it completes.
  std::vector<float> seen;
  while (!manager.getData()->transitions.empty()) {
    manager.update(kFrame);
    // The completing update empties the queue and resets the amount, so checking again keeps that
    // final 0 out of the list.
    if (!manager.getData()->transitions.empty()) seen.push_back(amount());
    ASSERT_LT(seen.size(), 20u);
  }
  // 0.1 s is 6 frames, so six amounts are seen and the seventh update completes the transition.
  ASSERT_EQ(seen.size(), 6u);
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], i / 6.0f, 1e-5f);
  EXPECT_EQ(current(), "invert");
}

TEST_F(ColorManagerTest, DirtyForExactlyOneFramePerChange) {
  loadPresets();
  // Lets the manager settle after loading, so that a dirty frame below can come from nothing but
  // the change under test.
  manager.update(kFrame);
  EXPECT_FALSE(manager.isDirty());
  using Change = void (*)(GameColorManager&);
  // Lambdas without captures convert to plain function pointers, so each change receives the
  // manager as its argument. The changes build up on one manager.
  const Change changes[] = {
      [](GameColorManager& m) { m.setColorPreset("invert"); },
      [](GameColorManager& m) { m.setTransitionPreset("black"); },
      [](GameColorManager& m) { m.setTransitionAmmount(0.5f); },
  };
  for (Change change : changes) {
    change(manager);
    EXPECT_FALSE(manager.isDirty());  // applied by the next update
    manager.update(kFrame);
    EXPECT_TRUE(manager.isDirty());
    manager.update(kFrame);
    EXPECT_FALSE(manager.isDirty());
    manager.update(kFrame);
    EXPECT_FALSE(manager.isDirty());
  }
}

TEST_F(ColorManagerTest, ChangesWaitUntilEveryPresetIsLoaded) {
  // Registered while no renderer is active, so this preset loads at the next update even though a
  // renderer is set by then.
  manager.addColorPreset("default", "test-cc/identity.png");
  manager.setColorPreset("default");
  manager.setTransitionAmmount(0.0f);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr);
  {
    engine::Renderer renderer(sdl);
    engine::Renderer::setActive(&renderer);
    manager.addColorPreset("invert", "test-cc/invert.png");  // this one waits for a frame
    manager.update(kFrame);                                  // "default" is in, "invert" is not
    EXPECT_FALSE(manager.isLoadReady());
    EXPECT_FALSE(manager.isDirty());
    manager.setColorPreset("invert");
    // "default" is loaded, but one pending preset is enough to hold the change back, so no dirty
    // frame appears.
    manager.update(kFrame);
    EXPECT_FALSE(manager.isDirty());
    renderer.beginFrame({240, 350});
    renderer.endFrame();
    manager.update(kFrame);  // everything that waited is applied together
    EXPECT_TRUE(manager.isDirty());
    // The several changes held back share a single dirty frame; none is replayed here.
    manager.update(kFrame);
    EXPECT_FALSE(manager.isDirty());
    engine::Renderer::setActive(nullptr);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

TEST_F(ColorManagerTest, OutputTextureFollowsTheGrading) {
  loadPresets();
  // A small sheet: opaque colours and one transparent pixel.
  const int w = 3;
  const int h = 2;
  std::vector<std::uint8_t> sheet = {255, 0,  0,  255, 0,   255, 0,   255, 0,   0,   255, 255,
                                     10,  20, 30, 0,   128, 128, 128, 255, 255, 255, 255, 255};
  auto base = engine::Texture::fromPixels(w, h, sheet, "sheet");
  auto* data = manager.getData();
  // Creates the graded copy straight away, in the sheet's size, without waiting for an update.
  data->setBaseTexture(base);
  ASSERT_TRUE(data->outputTarget);
  EXPECT_EQ(data->outputTarget->width(), w);
  EXPECT_EQ(data->outputTarget->height(), h);
  EXPECT_EQ(base->filter(), engine::TextureFilter::Nearest);
  // Nothing selected yet: the sheet as it is, its transparent pixel clear.
  std::vector<std::uint8_t> asIs = sheet;
  // Bytes 12 to 14 are the colour of the fourth pixel, whose alpha is 0. Grading clears the colour
  // of transparent pixels, so (10, 20, 30, 0) becomes all zeros.
  asIs[12] = asIs[13] = asIs[14] = 0;
  EXPECT_EQ(data->outputTarget->pixels(), asIs);

  manager.setColorPreset("invert");
  manager.setTransitionPreset("black");
  manager.setTransitionAmmount(0.25f);
  manager.update(kFrame);
  std::vector<std::uint8_t> expected(sheet.size());
  // Grading pixel by pixel from the original sheet serves as the reference, and the manager's
  // output has to match it byte for byte.
  vexlo::SheetGrader::gradeEachPixel(sheet, data->findImage("invert"), data->findImage("black"), 0.25f,
                                     expected);
  EXPECT_EQ(data->outputTarget->pixels(), expected);
  // Pure red under invert at 3/4 and black at 1/4: (0, 255, 255) * 0.75.
  EXPECT_EQ(data->outputTarget->pixels()[0], 0);
  // Red inverts to full green and blue, and black adds nothing: 255 * 0.75 = 191.25, stored as
  // 191.
  EXPECT_EQ(data->outputTarget->pixels()[1], 191);
  EXPECT_EQ(data->outputTarget->pixels()[2], 191);
  EXPECT_EQ(data->outputTarget->pixels()[3], 255);
  EXPECT_EQ(data->outputTarget->pixels()[15], 0);  // alpha passes
}

TEST_F(ColorManagerTest, SheetWithoutPixelsGivesNoOutput) {
  // With no base texture there is no output target, and the update below has a preset change to
  // apply but no sheet to grade.
  manager.getData()->setBaseTexture(nullptr);
  EXPECT_FALSE(manager.getData()->outputTarget);
  manager.setColorPreset("default");
  manager.update(kFrame);  // must not crash
}
