#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Paths.h"
#include "game/core/services/GameSoundManager.h"

namespace {

using vexlo::GameSoundManager;

constexpr float kFrame = 1.0f / 60.0f;

// The silent output keeps the music's file, volume and playing state, so
// the fades can be followed without a device.
class SoundManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { engine::paths::setAssetsDir(MORVALEN_BUILD_DIR "/assets"); }
  static engine::AudioEngine::Options silent() {
    engine::AudioEngine::Options options;
    options.output = engine::AudioEngine::Output::Silent;
    options.pumpThread = false;
    return options;
  }
  engine::AudioEngine audio{silent()};
  GameSoundManager sound{audio};

  void frames(int n) {
    for (int i = 0; i < n; ++i) sound.update(kFrame);
  }
  // Runs until the manager is in `state`; the number of updates it took.
  int until(int state, int limit = 1000) {
    int n = 0;
    while (sound.getState() != state && n < limit) {
      sound.update(kFrame);
      ++n;
    }
    return n;
  }
  void playing(float volume) {
    sound.fadeIn_BGM("bgm/lock1", 0.0f, 0.0f, true, volume);
    frames(2);
    ASSERT_EQ(sound.getState(), 1);
  }
};

TEST_F(SoundManagerTest, FromSilenceStartsAtZeroAndFadesInOverHalfASecond) {
  sound.fadeIn_BGM("bgm/lock1", 1.0f, 0.5f, true, 1.0f);
  EXPECT_EQ(sound.getState(), 0);  // nothing happens before the update
  frames(1);
  EXPECT_EQ(sound.getState(), 3);
  EXPECT_EQ(audio.currentMusic(), engine::paths::asset("bgm/lock1.ogg"));
  EXPECT_EQ(audio.musicVolume(), 0.0f);
  EXPECT_EQ(sound.getCurrentBGM_volume(), 0.0f);
  frames(1);
  EXPECT_NEAR(audio.musicVolume(), 1.0f / 30.0f, 1e-5f);  // timer first, then volume
  // 0.5 s at 1/60 s: 30 steps down to the crossing, one more sets the end.
  const int steps = until(1);
  EXPECT_EQ(steps, 30);
  EXPECT_EQ(sound.getCurrentBGM_volume(), 1.0f);
  EXPECT_EQ(audio.musicVolume(), 1.0f);
  EXPECT_EQ(sound.getCurrentBGM(), "bgm/lock1");
}

TEST_F(SoundManagerTest, SilenceRequestFadesOutOverASecondAndStops) {
  playing(1.0f);
  sound.fadeIn_BGM("", 1.0f, 0.0f, true, 0.5f);
  EXPECT_EQ(sound.getCurrentBGM(), "");
  frames(1);
  EXPECT_EQ(sound.getState(), 2);
  frames(1);
  EXPECT_NEAR(audio.musicVolume(), 59.0f / 60.0f, 1e-4f);
  frames(29);
  EXPECT_NEAR(audio.musicVolume(), 0.5f, 1e-4f);
  const int steps = until(0);
  EXPECT_NEAR(steps, 31, 1);  // about a second of updates in all
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_EQ(sound.getState(), 0);
}

TEST_F(SoundManagerTest, ZeroFadeOutStopsInTwoUpdates) {
  playing(1.0f);
  sound.fadeIn_BGM("", 0.0f, 0.5f, true, 1.0f);
  frames(1);
  EXPECT_EQ(sound.getState(), 2);
  EXPECT_TRUE(audio.isMusicPlaying());
  frames(1);
  EXPECT_EQ(sound.getState(), 0);
  EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SoundManagerTest, RequestDuringAFadeOutChoosesWhatStartsAtItsEnd) {
  playing(1.0f);
  sound.fadeIn_BGM("bgm/lock1", 0.5f, 0.5f, true, 1.0f);
  frames(5);
  ASSERT_EQ(sound.getState(), 2);
  sound.fadeIn_BGM("bgm/game1", 9.0f, 0.25f, false, 0.5f);  // its fade-out time is not used
  until(3);
  EXPECT_EQ(audio.currentMusic(), engine::paths::asset("bgm/game1.ogg"));
  // 0.25 s fade-in: about 15 steps (summed frame times may need one more)
  // plus the one that sets the end value.
  EXPECT_NEAR(until(1), 16, 1);
  EXPECT_EQ(sound.getCurrentBGM_volume(), 0.5f);
  EXPECT_EQ(sound.getCurrentBGM(), "bgm/game1");
}

TEST_F(SoundManagerTest, RequestDuringAFadeInIsTakenUpWhenItEnds) {
  sound.fadeIn_BGM("bgm/lock1", 0.5f, 0.5f, true, 1.0f);
  frames(3);
  ASSERT_EQ(sound.getState(), 3);
  sound.fadeIn_BGM("bgm/game1", 0.5f, 0.5f, true, 1.0f);
  until(1);
  EXPECT_EQ(audio.currentMusic(), engine::paths::asset("bgm/lock1.ogg"));
  frames(1);
  EXPECT_EQ(sound.getState(), 2);  // fades out at once
}

TEST_F(SoundManagerTest, SilenceRequestWhileSilentStaysSilent) {
  sound.fadeIn_BGM("", 1.0f, 1.0f, true, 1.0f);
  frames(3);
  EXPECT_EQ(sound.getState(), 0);
  EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(SoundManagerTest, EffectsGetTheExtensionAndAnEmptyNamePlaysNothing) {
  EXPECT_EQ(sound.playSfx("", false, 1.0f, 0.0f, 1.0f), 0u);
  EXPECT_EQ(audio.playingEffects(), 0);
  const unsigned id = sound.playSfx("sfx/bloody2", true, 1.0f, 0.0f, 1.0f);
  if (!std::filesystem::exists(engine::paths::asset("sfx/bloody2.ogg"))) GTEST_SKIP() << "no asset pack";
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(audio.isEffectPlaying(id));
  sound.stopSfx(id);
  EXPECT_FALSE(audio.isEffectPlaying(id));
  EXPECT_EQ(sound.playSfx("sfx/no-such-effect", false, 1.0f, 0.0f, 1.0f), 0u);
}

}  // namespace

namespace {

// A paused world: the fade under way waits where it is, the music is
// ducked to silence and held; released, both go on from there.
TEST_F(SoundManagerTest, AHeldWorldStopsTheFadesAndHoldsTheMusicWhereItIs) {
  sound.fadeIn_BGM("bgm/lock1", 1.0f, 1.0f, true, 1.0f);
  frames(31);  // half way into the fade-in
  ASSERT_EQ(sound.getState(), 3);
  const float halfWay = audio.musicVolume();
  sound.setWorldHeld(true);
  frames(300);
  audio.update(1.0);  // the pump's clock: the duck reaches the bottom
  EXPECT_EQ(sound.getState(), 3);
  EXPECT_EQ(audio.musicVolume(), halfWay) << "the fade waits";
  EXPECT_FLOAT_EQ(audio.musicDuck(), 0.0f);
  EXPECT_FALSE(audio.isMusicPlaying()) << "held, not stopped";
  EXPECT_EQ(audio.currentMusic(), engine::paths::asset("bgm/lock1.ogg"));
  sound.setWorldHeld(false);
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.update(1.0);
  EXPECT_FLOAT_EQ(audio.musicDuck(), 1.0f);
  EXPECT_NEAR(until(1), 31, 1) << "the other half of the fade-in, as if never held";
}

// Unfocused: music and effects fade out, and back in on focus. The
// settings' levels and mute scale everything on top.
TEST_F(SoundManagerTest, FocusLossFadesBothOutAndTheLevelsScaleBoth) {
  playing(0.5f);
  sound.setUnfocused(true);
  audio.update(GameSoundManager::kDuckSeconds + 0.01);
  EXPECT_FLOAT_EQ(audio.musicDuck(), 0.0f);
  EXPECT_FLOAT_EQ(audio.effectsDuck(), 0.0f);
  sound.setUnfocused(false);
  audio.update(GameSoundManager::kDuckSeconds + 0.01);
  EXPECT_FLOAT_EQ(audio.musicDuck(), 1.0f);
  EXPECT_FLOAT_EQ(audio.effectsDuck(), 1.0f);
  sound.setLevels(40, 80, false);
  EXPECT_FLOAT_EQ(audio.musicGain(), 0.5f * 0.4f);
  EXPECT_FLOAT_EQ(audio.effectsLevel(), 0.8f);
  sound.setLevels(40, 80, true);
  EXPECT_FLOAT_EQ(audio.musicGain(), 0.0f);
  EXPECT_FLOAT_EQ(audio.effectsLevel(), 0.0f);
}

}  // namespace
