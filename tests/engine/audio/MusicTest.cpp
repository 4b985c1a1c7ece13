/*
 * Checks the engine's music track: volume, looping, pause, stop and a file that is missing. Each
 * test runs over the loopback mix and the silent output, and moves time on by hand through the
 * rig. States are compared on both outputs, while levels and gaps are measured only where there is
 * a mix to measure.
 */
#include <gtest/gtest.h>

#include "AudioRig.h"

namespace {
namespace fs = std::filesystem;
using audio_test::Kind;
using audio_test::LogCapture;
using audio_test::Rig;
using audio_test::tone;

class Music : public ::testing::TestWithParam<Kind> {};

TEST_P(Music, VolumeFollowsTheSetValue) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  ASSERT_TRUE(rig.engine.playMusic(tone("music", 1.0, 2), true));
  struct Case {
    float set, expected;
  };
  double full = 0;
  // Full volume must come first, because its level becomes the reference for the rest. 1.7 and
  // -0.3 check that the value is clamped to 0..1.
  for (const Case c : {Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.2f, 0.2f}, Case{0.0f, 0.0f},
                       Case{1.7f, 1.0f}, Case{-0.3f, 0.0f}, Case{0.75f, 0.75f}}) {
    SCOPED_TRACE(c.set);
    rig.engine.setMusicVolume(c.set);
    EXPECT_FLOAT_EQ(rig.engine.musicVolume(), c.expected);
    rig.run(0.25);  // past the output's short gain ramp
    // The silent output mixes nothing, so there is no level to compare.
    if (GetParam() != Kind::Loopback) continue;
    const double level = rig.rms(0.1, 0);
    if (full == 0) full = level;
    ASSERT_GT(full, 0.1);
    EXPECT_NEAR(level, full * c.expected, full * 0.03);
    EXPECT_NEAR(rig.rms(0.1, 1), level, full * 0.03);
  }
}

TEST_P(Music, ATrackWithoutLoopEndsAfterItsLengthALoopingOneGoesOn) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  const auto file = tone("music-short", 0.6, 2);
  ASSERT_TRUE(rig.engine.playMusic(file, false));
  // 0.5 s is short of the 0.6 s track; the 0.2 s that follow carry it past the end.
  rig.run(0.5);
  EXPECT_TRUE(rig.engine.isMusicPlaying());
  rig.run(0.2);
  EXPECT_FALSE(rig.engine.isMusicPlaying());

  ASSERT_TRUE(rig.engine.playMusic(file, true));
  rig.run(2.5);  // several rounds through the file and many refills
  EXPECT_TRUE(rig.engine.isMusicPlaying());
  if (GetParam() == Kind::Loopback) {
    // 2 s cover at least three joins of the 0.6 s file, so silence at the joins would lower this
    // level.
    EXPECT_GT(rig.rms(2.0, 0), 0.2) << "no gap where the stream ran dry";
  }
  EXPECT_EQ(rig.engine.currentMusic(), file);
}

TEST_P(Music, PauseHoldsThePlaceAndStopKeepsTheFileLoaded) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  // Uses a name of its own because the file is deleted below, and tone files are shared with other
  // tests.
  const fs::path file = audio_test::fixtureDir() / "music-deleted-later.ogg";
  ASSERT_TRUE(audio_test::writeTone(file, 0.6, 2));
  ASSERT_TRUE(rig.engine.playMusic(file, false));
  rig.run(0.3);
  rig.engine.pauseMusic();
  EXPECT_FALSE(rig.engine.isMusicPlaying());
  // Longer than the whole track, so a position that moved on during the pause would have reached
  // the end.
  rig.run(1.0);
  if (GetParam() == Kind::Loopback) {
    EXPECT_LT(rig.rms(0.5, 0), 0.001) << "paused music is silent";
  }
  rig.engine.resumeMusic();
  EXPECT_TRUE(rig.engine.isMusicPlaying());
  // 0.3 + 0.2 = 0.5 s of 0.6 s played; the next 0.2 s pass the end.
  rig.run(0.2);
  EXPECT_TRUE(rig.engine.isMusicPlaying()) << "resumed where it paused, not ended";
  rig.run(0.2);
  EXPECT_FALSE(rig.engine.isMusicPlaying());

  rig.engine.stopMusic();
  // With the file gone, the play below can succeed only from data still in memory.
  fs::remove(file);
  ASSERT_TRUE(rig.engine.playMusic(file, false)) << "the stopped track's data stays loaded";
  rig.run(0.3);
  EXPECT_TRUE(rig.engine.isMusicPlaying());
  rig.engine.stopMusic();
  EXPECT_FALSE(rig.engine.isMusicPlaying());
  rig.run(0.2);
  EXPECT_FALSE(rig.engine.isMusicPlaying());
}

TEST_P(Music, AMissingTrackLogsItsNameAndStopsWhatPlayed) {
  Rig rig(GetParam());
  REQUIRE_RIG(rig);
  ASSERT_TRUE(rig.engine.playMusic(tone("music", 1.0, 2), true));
  const fs::path missing = audio_test::fixtureDir() / "no-such-music.ogg";
  // Installed after the first track has started, so only the failing call is counted.
  LogCapture log;
  EXPECT_FALSE(rig.engine.playMusic(missing, true));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(missing.string()), std::string::npos);
  // The old track was looping, so silence here means the failed call stopped it.
  rig.run(0.2);
  EXPECT_FALSE(rig.engine.isMusicPlaying());
  // The engine plays on.
  EXPECT_TRUE(rig.engine.playMusic(tone("music", 1.0, 2), true));
}

INSTANTIATE_TEST_SUITE_P(Outputs, Music, ::testing::Values(Kind::Loopback, Kind::Silent),
                         audio_test::kindName);

}  // namespace
