// The player's levels, ducking and held effects (a paused game).
#include "AudioRig.h"

namespace {

using audio_test::Kind;
using audio_test::Rig;
using audio_test::tone;

// Runs each test once per Kind. The Silent run checks the engine's bookkeeping, and the Loopback
// run can also measure the sound it mixed.
class Levels : public ::testing::TestWithParam<Kind> {};

TEST_P(Levels, LevelsScaleTheMusicAndEveryEffectAndZeroSilencesThem) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  ASSERT_TRUE(rig.engine.playMusic(tone("levels-music", 2.0, 2), true));
  rig.engine.setMusicVolume(0.5f);
  const std::uint32_t id = rig.engine.playEffect(tone("levels-effect", 2.0), true, 1.0f, 0.0f, 0.8f);
  rig.engine.setMusicLevel(0.4f);
  rig.engine.setEffectsLevel(0.5f);
  // A gain is the sound's own volume times the player's level: 0.5 * 0.4 = 0.2 for the music, 0.8
  // * 0.5 = 0.4 for the effect.
  EXPECT_FLOAT_EQ(rig.engine.musicGain(), 0.5f * 0.4f);
  EXPECT_FLOAT_EQ(rig.engine.effectGain(id), 0.8f * 0.5f) << "an effect already playing follows";
  const std::uint32_t later = rig.engine.playEffect(tone("levels-effect", 2.0), false, 1.0f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(rig.engine.effectGain(later), 0.5f) << "and so does one started afterwards";
  EXPECT_FLOAT_EQ(rig.engine.musicVolume(), 0.5f) << "the game's own volume is kept apart";
  rig.engine.setMusicLevel(7.0f);
  EXPECT_FLOAT_EQ(rig.engine.musicLevel(), 1.0f) << "clamped";

  // The silent output leaves `mixed` empty, so rms() would give 0 and the check for audible sound
  // would fail.
  if (GetParam() != Kind::Loopback) return;
  rig.run(0.2);
  EXPECT_GT(rig.rms(0.1, 0), 0.01);
  // Mute: both levels at 0, nothing is heard though everything plays on.
  rig.engine.setMusicLevel(0.0f);
  rig.engine.setEffectsLevel(0.0f);
  // `mixed` still holds the loud part. Running 0.2 s and measuring the last 0.1 s keeps the window
  // clear of it.
  rig.run(0.2);
  EXPECT_LT(rig.rms(0.1, 0), 1e-4);
  EXPECT_TRUE(rig.engine.isEffectPlaying(id));
  EXPECT_TRUE(rig.engine.isMusicPlaying());
}

TEST_P(Levels, MusicDuckedToSilenceIsHeldAndGoesOnWhereItWas) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  ASSERT_TRUE(rig.engine.playMusic(tone("duck-music", 2.0, 2), false));
  rig.run(0.3);
  // The fade takes 0.2 s, so 0.1 s later the duck is near 0.5. The wide bounds leave room for the
  // size of the steps.
  rig.engine.duckMusic(0.0f, 0.2f);
  rig.run(0.1);
  EXPECT_GT(rig.engine.musicDuck(), 0.2f);
  EXPECT_LT(rig.engine.musicDuck(), 0.8f) << "half way down";
  EXPECT_TRUE(rig.engine.isMusicPlaying());
  rig.run(0.2);
  EXPECT_FLOAT_EQ(rig.engine.musicDuck(), 0.0f);
  EXPECT_FALSE(rig.engine.isMusicPlaying()) << "held at the bottom";
  rig.run(3.0);  // longer than the track: a held track does not run on
  rig.engine.duckMusic(1.0f, 0.2f);
  EXPECT_TRUE(rig.engine.isMusicPlaying()) << "back at once, fading up";
  rig.run(0.5);
  EXPECT_FLOAT_EQ(rig.engine.musicDuck(), 1.0f);
  EXPECT_TRUE(rig.engine.isMusicPlaying()) << "the rest of the track, not a restart that ended";
  // The track had played 0.3 s plus the 0.2 s fade, so 1.5 s of its 2.0 s were left. By now 0.5 +
  // 1.2 = 1.7 s have passed since the release, which ends the rest but would not end a track
  // restarted from its beginning.
  rig.run(1.2);
  EXPECT_FALSE(rig.engine.isMusicPlaying()) << "about 1.5 s were left when it was held";
}

TEST_P(Levels, HeldEffectsWaitWhileNewOnesPlay) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  const std::uint32_t world = rig.engine.playEffect(tone("held-effect", 0.5), false, 1.0f, 0.0f, 1.0f);
  rig.run(0.2);
  // The order matters: the hold takes in what is playing at the call, so `click` has to start
  // after it.
  rig.engine.holdEffects();
  const std::uint32_t click = rig.engine.playEffect(tone("held-effect", 0.5), false, 1.0f, 0.0f, 1.0f);
  EXPECT_NEAR(rig.timeUntilEnd(click), 0.5, 0.03) << "a click over the pause window plays";
  rig.run(1.0);
  EXPECT_TRUE(rig.engine.isEffectPlaying(world)) << "the world's effect waits";
  rig.engine.releaseEffects();
  // 0.5 s less the 0.2 s played before the hold leaves 0.3 s. The tolerance is three steps of the
  // rig.
  EXPECT_NEAR(rig.timeUntilEnd(world), 0.3, 0.03) << "and plays what was left";
}

INSTANTIATE_TEST_SUITE_P(Outputs, Levels, ::testing::Values(Kind::Loopback, Kind::Silent),
                         audio_test::kindName);

}  // namespace
