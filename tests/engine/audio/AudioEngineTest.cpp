/*
 * Checks how the audio engine plays effects: how long they last, how they are stopped, capped,
 * paused and panned, and what failing or repeated calls do. Each test builds its own Rig, takes a
 * generated sound from tone, starts it with playEffect and moves time on through the rig before
 * asking the engine about the returned id. An id of 0 means that nothing was started. The Effects
 * cases run on both the Loopback and the Silent output, but loudness is measured on Loopback
 * alone. The assets folder is shared by the whole process, so the test that changes it puts it
 * back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "AudioRig.h"
#include "engine/base/HeapCounter.h"
#include "engine/base/Paths.h"

namespace {
using audio_test::Kind;
using audio_test::LogCapture;
using audio_test::Rig;
using audio_test::tone;

// Carries only the output kind. The rig is built inside each test, so no voice or setting passes
// from one case to the next.
class Effects : public ::testing::TestWithParam<Kind> {};

// The expected time is the file's length divided by the pitch: 0.5 s lasts 0.25 s at pitch 2 and 1
// s at pitch 0.5. The arguments of playEffect after the file are loop, pitch, pan and gain.
TEST_P(Effects, PitchTwoEndsInAboutHalfTheTimeOfPitchOne) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  const auto file = tone("half-second", 0.5);
  struct Case {
    float pitch;
    double seconds;
  };
  for (const Case c : {Case{1.0f, 0.5}, Case{2.0f, 0.25}, Case{0.5f, 1.0}}) {
    SCOPED_TRACE(c.pitch);
    const std::uint32_t id = rig.engine.playEffect(file, false, c.pitch, 0.0f, 1.0f);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(rig.engine.isEffectPlaying(id));
    EXPECT_NEAR(rig.timeUntilEnd(id), c.seconds, 0.03);
  }
}

TEST_P(Effects, LoopingEffectPlaysUntilStopped) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  const std::uint32_t id = rig.engine.playEffect(tone("tenth", 0.1), true, 1.0f, 0.0f, 1.0f);
  ASSERT_NE(id, 0u);
  // 0.75 s is more than seven times the tone's length, so only a voice that really loops is still
  // playing.
  rig.run(0.75);
  EXPECT_TRUE(rig.engine.isEffectPlaying(id));
  rig.engine.stopEffect(id);
  EXPECT_FALSE(rig.engine.isEffectPlaying(id));
}

TEST_P(Effects, StoppingOneIdLeavesTheOthersPlaying) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  const auto file = tone("second", 1.0);
  const std::uint32_t a = rig.engine.playEffect(file, false, 1.0f, 0.0f, 1.0f);
  const std::uint32_t b = rig.engine.playEffect(file, true, 1.0f, 0.0f, 1.0f);
  // At pitch 1.2 the one-second tone lasts about 0.83 s, well beyond the 0.2 s this test runs, so
  // this voice cannot have ended by itself.
  const std::uint32_t c = rig.engine.playEffect(file, false, 1.2f, 0.5f, 0.5f);
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(a != b && b != c && a != c);
  rig.run(0.1);
  rig.engine.stopEffect(b);
  rig.engine.stopEffect(b);  // twice is harmless
  // 0 is what a refused playEffect returns, so a caller may pass it on to stopEffect without
  // checking.
  rig.engine.stopEffect(0);
  rig.run(0.1);
  EXPECT_TRUE(rig.engine.isEffectPlaying(a));
  EXPECT_FALSE(rig.engine.isEffectPlaying(b));
  EXPECT_TRUE(rig.engine.isEffectPlaying(c));
  EXPECT_EQ(rig.engine.playingEffects(), 2);
  if (GetParam() == Kind::Loopback) {
    EXPECT_GT(rig.rms(0.05, 0), 0.05) << "the others are still heard";
  }
}

// With room for three, the loop, first and second fill every place. The third effect then needs
// one: the loop is older but is passed over, so first is the one cut.
TEST_P(Effects, AtTheCapTheOldestNonLoopingVoiceGivesWay) {
  Rig rig(GetParam(), 3);
  REQUIRE_RIG(rig);
  const auto file = tone("second", 1.0);
  const std::uint32_t loop = rig.engine.playEffect(file, true, 1.0f, 0.0f, 1.0f);
  const std::uint32_t first = rig.engine.playEffect(file, false, 1.0f, 0.0f, 1.0f);
  const std::uint32_t second = rig.engine.playEffect(file, false, 1.0f, 0.0f, 1.0f);
  const std::uint32_t third = rig.engine.playEffect(file, false, 1.0f, 0.0f, 1.0f);
  ASSERT_TRUE(loop && first && second && third);
  EXPECT_TRUE(rig.engine.isEffectPlaying(loop));
  EXPECT_FALSE(rig.engine.isEffectPlaying(first));
  EXPECT_TRUE(rig.engine.isEffectPlaying(second));
  EXPECT_TRUE(rig.engine.isEffectPlaying(third));
  EXPECT_EQ(rig.engine.playingEffects(), 3);

  // When every voice loops, a new effect is refused rather than cutting one.
  rig.engine.setMaxVoices(2);
  // Three voices are still playing under a cap that is now two; clearing them lets both loops
  // below start.
  rig.engine.stopAllEffects();
  const std::uint32_t l1 = rig.engine.playEffect(file, true, 1.0f, 0.0f, 1.0f);
  const std::uint32_t l2 = rig.engine.playEffect(file, true, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(rig.engine.playEffect(file, false, 1.0f, 0.0f, 1.0f), 0u);
  EXPECT_TRUE(rig.engine.isEffectPlaying(l1));
  EXPECT_TRUE(rig.engine.isEffectPlaying(l2));
  // An ended voice frees its place.
  rig.engine.stopEffect(l1);
  EXPECT_NE(rig.engine.playEffect(file, false, 1.0f, 0.0f, 1.0f), 0u);
}

TEST_P(Effects, MissingOrUnreadableFilePlaysNothingAndLogsOnceNamingIt) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  const auto missing = audio_test::fixtureDir() / "no-such-effect.ogg";
  const auto garbage = audio_test::fixtureDir() / "garbage.ogg";
  // The unnamed stream closes at the end of the statement, so the bytes are in the file before the
  // engine opens it.
  std::ofstream(garbage) << "this is not an ogg file";
  const auto truncated = audio_test::fixtureDir() / "truncated.ogg";
  {
    std::ifstream in(tone("second", 1.0), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The first 60 bytes begin like a real sound file but break off early, a different failure
    // from content that is wrong from the start.
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, 60);
  }
  for (const auto& file : {missing, garbage, truncated}) {
    SCOPED_TRACE(file.string());
    LogCapture log;
    EXPECT_EQ(rig.engine.playEffect(file, false, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(rig.engine.playEffect(file, true, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_FALSE(rig.engine.preloadEffect(file));
    // Two plays and a preload of the same bad file give one line between them, so a file that
    // fails again and again does not flood the log.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
  }
  EXPECT_EQ(rig.engine.playingEffects(), 0);
}

TEST_P(Effects, ShutdownStopsEverythingAndTheNextCallOpensAgain) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  const auto file = tone("second", 1.0);
  const std::uint32_t a = rig.engine.playEffect(file, true, 1.0f, 0.0f, 1.0f);
  ASSERT_NE(a, 0u);
  ASSERT_TRUE(rig.engine.playMusic(tone("music", 1.0, 2), true));
  rig.engine.shutdown();
  // A second shutdown in a row must do no harm.
  rig.engine.shutdown();
  EXPECT_FALSE(rig.engine.isEffectPlaying(a));
  EXPECT_FALSE(rig.engine.isMusicPlaying());
  rig.step();
  const std::uint32_t b = rig.engine.playEffect(file, false, 1.0f, 0.0f, 1.0f);
  EXPECT_NE(b, 0u);
  // Were the number given out again, code still holding the old id would stop or query somebody
  // else's effect.
  EXPECT_NE(b, a) << "ids are not reused after a shutdown";
  EXPECT_TRUE(rig.engine.isEffectPlaying(b));
}

TEST_P(Effects, PauseAllHoldsEffectsAndMusicInPlace) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  const std::uint32_t id = rig.engine.playEffect(tone("half-second", 0.5), false, 1.0f, 0.0f, 1.0f);
  ASSERT_TRUE(rig.engine.playMusic(tone("music", 1.0, 2), false));
  rig.run(0.2);
  rig.engine.pauseAll();
  // The pause outlasts both the 0.3 s left of the effect and the one-second music, so either would
  // have ended had time gone on for it. While paused, the effect still counts as playing but the
  // music does not.
  rig.run(1.5);
  EXPECT_TRUE(rig.engine.isEffectPlaying(id)) << "a paused effect has not ended";
  EXPECT_FALSE(rig.engine.isMusicPlaying());
  rig.engine.resumeAll();
  EXPECT_TRUE(rig.engine.isMusicPlaying());
  // 0.2 s of the 0.5 s were played before the pause, which leaves 0.3 s.
  EXPECT_NEAR(rig.timeUntilEnd(id), 0.3, 0.03);
}

INSTANTIATE_TEST_SUITE_P(Outputs, Effects, ::testing::Values(Kind::Loopback, Kind::Silent),
                         audio_test::kindName);

TEST(EffectsSilent, AnEffectPlayedAgainMakesNoHeapCall) {
  // Effects are played frame after frame; once a file has been played, its
  // path is not resolved again and the ended voice's entry is reused.
  Rig rig(Kind::Silent);
  const auto file = tone("blip", 0.02);
  // Warm-up rounds make the allocations that belong to a first play. Running 0.05 s lets each 0.02
  // s tone end, so its entry is free for the next round.
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(rig.engine.playEffect(file, false, 1.0f, 0.0f, 1.0f), 0u);
    rig.run(0.05);
  }
  std::uint64_t calls = 0;
  for (int i = 0; i < 5; ++i) {
    // The counter is read right around playEffect, so allocations made by the rig or the
    // assertions are left out. The pitch rises from 1.0 to 1.4 over the rounds, which must not
    // cost an allocation either.
    const std::uint64_t before = engine::heap::allocations();
    const std::uint32_t id = rig.engine.playEffect(file, false, 1.0f + 0.1f * static_cast<float>(i), 0.0f, 1.0f);
    calls += engine::heap::allocations() - before;
    EXPECT_NE(id, 0u);
    rig.run(0.05);
    EXPECT_FALSE(rig.engine.isEffectPlaying(id));
  }
  EXPECT_EQ(calls, 0u);
}

TEST(EffectsSilent, AnAssetPathIsResolvedAgainInAnotherAssetsFolder) {
  // A relative path names a file of the asset pack: kept resolutions must
  // not outlive a change of the pack's folder.
  const std::filesystem::path saved = engine::paths::assetsDir();
  const auto withSound = audio_test::fixtureDir() / "pack-with";
  const auto without = audio_test::fixtureDir() / "pack-without";
  std::filesystem::create_directories(withSound / "sfx");
  std::filesystem::create_directories(without);
  // Overwriting lets the test run again over a folder left by an earlier run; without it copy_file
  // fails when the target exists.
  std::filesystem::copy_file(tone("pack-blip", 0.05), withSound / "sfx" / "blip.ogg",
                             std::filesystem::copy_options::overwrite_existing);
  {
    LogCapture log;
    Rig rig(Kind::Silent);
    engine::paths::setAssetsDir(withSound);
    EXPECT_NE(rig.engine.playEffect("sfx/blip.ogg", false, 1.0f, 0.0f, 1.0f), 0u);
    engine::paths::setAssetsDir(without);
    EXPECT_EQ(rig.engine.playEffect("sfx/blip.ogg", false, 1.0f, 0.0f, 1.0f), 0u);
    engine::paths::setAssetsDir(withSound);
    // Going back to the first folder shows that the failure just met is not kept for this path
    // either.
    EXPECT_NE(rig.engine.playEffect("sfx/blip.ogg", false, 1.0f, 0.0f, 1.0f), 0u);
  }
  engine::paths::setAssetsDir(saved);
}

TEST(EffectsLoopback, PanMovesAnEffectBetweenTheChannels) {
  Rig rig(Kind::Loopback);
  REQUIRE_RIG(rig);
  const auto file = tone("second", 1.0);
  struct Case {
    float pan;
    int louder, softer;
  };
  // Mono and stereo files are both tried, since pan has to work for either. Channel 0 is the
  // louder one at pan -1 and channel 1 at pan 1.
  for (const auto& effect : {file, tone("second-stereo", 1.0, 2)}) {
    for (const Case c : {Case{-1.0f, 0, 1}, Case{1.0f, 1, 0}}) {
      SCOPED_TRACE(::testing::Message() << effect << " pan " << c.pan);
      const std::uint32_t id = rig.engine.playEffect(effect, false, 1.0f, c.pan, 1.0f);
      rig.run(0.2);
      EXPECT_GT(rig.rms(0.1, c.louder), 3 * rig.rms(0.1, c.softer));
      // Stopped before the next case, or its sound would mix into that measurement.
      rig.engine.stopEffect(id);
    }
  }
  // Centred: both sides alike; gain scales it.
  rig.engine.playEffect(file, false, 1.0f, 0.0f, 1.0f);
  rig.run(0.2);
  const double full = rig.rms(0.1, 0);
  EXPECT_NEAR(rig.rms(0.1, 1), full, full * 0.05);
  rig.engine.stopAllEffects();
  rig.engine.playEffect(file, false, 1.0f, 0.0f, 0.25f);
  rig.run(0.2);
  // Gain scales the level in proportion: if full were 0.4, a gain of 0.25 should measure 0.1, give
  // or take 0.012.
  EXPECT_NEAR(rig.rms(0.1, 0), full * 0.25, full * 0.03);
}

}  // namespace
