// Where no audio device can be opened the engine plays silently, with the
// same ids and states.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "AudioRig.h"

namespace {
using audio_test::LogCapture;

TEST(AudioFallback, NoDeviceMeansSilentOutputWithTheSameIdsAndStates) {
  // Installed before the engine exists so that the line about the missing device is caught, and
  // destroyed after it because locals go in reverse order.
  LogCapture log;
  engine::AudioEngine::Options options;  // Automatic
  // Without the thread, the silent clock moves only by the update calls below.
  options.pumpThread = false;
  options.deviceName = "no such audio device";
  engine::AudioEngine audio(options);
  EXPECT_TRUE(audio.isSilent());
  EXPECT_EQ(audio.outputName(), "silent");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no such audio device"), std::string::npos) << log.lines[0];
  // At pitch 2 the 0.5 s file lasts 0.25 s: still playing after the update of 0.2, ended after 0.3
  // in total. The second effect, at pitch 1, then has 0.2 s left.
  const std::uint32_t first = audio.playEffect(audio_test::tone("half-second", 0.5), false, 2.0f, 0.0f, 1.0f);
  const std::uint32_t second =
      audio.playEffect(audio_test::tone("half-second", 0.5), false, 1.0f, 0.0f, 1.0f);
  // Ids count up from 1, since 0 is kept for "nothing started".
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  EXPECT_TRUE(audio.playMusic(audio_test::tone("music", 1.0, 2), false));
  audio.update(0.2);
  EXPECT_TRUE(audio.isEffectPlaying(first));
  audio.update(0.1);
  EXPECT_FALSE(audio.isEffectPlaying(first));
  EXPECT_TRUE(audio.isEffectPlaying(second));
  EXPECT_TRUE(audio.isMusicPlaying());
}

TEST(AudioFallback, ThePumpThreadRunsTheSilentClock) {
  engine::AudioEngine::Options options;
  options.output = engine::AudioEngine::Output::Silent;
  engine::AudioEngine audio(options);  // pumped by its own thread
  const std::uint32_t id = audio.playEffect(audio_test::tone("tenth", 0.1), false, 1.0f, 0.0f, 1.0f);
  ASSERT_NE(id, 0u);
  // Waits for an event, not a duration: the voice must end on its own.
  for (int i = 0; i < 500 && audio.isEffectPlaying(id); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait gives up after 500 sleeps of 10 ms, about 5 s, so a clock that does not run fails
  // here instead of hanging the test.
  EXPECT_FALSE(audio.isEffectPlaying(id));
}

TEST(AudioFallback, TheEnvironmentCanKeepTheGameQuietOrPickADevice) {
  ::setenv("MORVALEN_AUDIO", "off", 1);
  ::setenv("MORVALEN_AUDIO_DEVICE", "Speakers", 1);
  // The environment is read during this call, so it has to come between setting and unsetting the
  // variables.
  const auto quiet = engine::AudioEngine::defaultOptions();
  EXPECT_EQ(quiet.output, engine::AudioEngine::Output::Silent);
  EXPECT_EQ(quiet.deviceName, "Speakers");
  ::unsetenv("MORVALEN_AUDIO");
  ::unsetenv("MORVALEN_AUDIO_DEVICE");
  // Asked again once both variables are gone: the first answer must not have been kept.
  const auto normal = engine::AudioEngine::defaultOptions();
  EXPECT_EQ(normal.output, engine::AudioEngine::Output::Automatic);
  EXPECT_EQ(normal.deviceName, "");
}

TEST(AudioFallback, TheSharedEngineTakesItsOptionsBeforeItOpens) {
  engine::AudioEngine::Options options;
  options.output = engine::AudioEngine::Output::Silent;
  options.maxVoices = 5;
  // Has to come before the first use of the shared engine, which is one per process. Another test
  // using it earlier in the same process would make these options too late.
  engine::AudioEngine::configureShared(options);
  EXPECT_TRUE(engine::AudioEngine::shared().isSilent());
  EXPECT_EQ(engine::AudioEngine::shared().maxVoices(), 5);
  LogCapture log;
  // The engine is already open, so the call must change nothing and log one line.
  engine::AudioEngine::configureShared({});
  EXPECT_EQ(log.lines.size(), 1u) << "too late: said so";
  EXPECT_TRUE(engine::AudioEngine::shared().isSilent());
  engine::AudioEngine::shared().shutdown();
}

}  // namespace
