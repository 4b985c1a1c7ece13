#pragma once
// An audio engine pumped by hand, over OpenAL's loopback device (whose mixed
// output the test can measure) or over the silent output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "OggFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

namespace audio_test {

enum class Kind { Loopback, Silent };

inline std::string kindName(const ::testing::TestParamInfo<Kind>& info) {
  return info.param == Kind::Loopback ? "Loopback" : "Silent";
}

// Removes this run's fixtures when the tests are done.
struct CleanUp : ::testing::Environment {
  void TearDown() override;
};

inline std::filesystem::path fixtureDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::path(::testing::TempDir()) / ("morvalen-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

inline void CleanUp::TearDown() {
  std::filesystem::remove_all(fixtureDir());
}
inline ::testing::Environment* const kCleanUp = ::testing::AddGlobalTestEnvironment(new CleanUp);

// A tone file made once per process and name.
inline std::filesystem::path tone(const std::string& name, double seconds, int channels = 1) {
  const auto file = fixtureDir() / (name + ".ogg");
  if (!std::filesystem::exists(file)) {
    EXPECT_TRUE(writeTone(file, seconds, channels));
  }
  return file;
}

struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    engine::setLogSink([this](engine::LogLevel, std::string_view tag, std::string_view msg) {
      lines.push_back(std::string(tag) + ": " + std::string(msg));
    });
  }
  ~LogCapture() { engine::setLogSink({}); }
};

struct Rig {
  static constexpr int kRate = 44100;
  static constexpr double kStep = 0.01;  // seconds mixed between pumps

  explicit Rig(Kind rigKind, int maxVoices = 24) : kind(rigKind), engine(options(rigKind, maxVoices)) {}

  static engine::AudioEngine::Options options(Kind kind, int maxVoices) {
    engine::AudioEngine::Options o;
    o.output =
        kind == Kind::Loopback ? engine::AudioEngine::Output::Loopback : engine::AudioEngine::Output::Silent;
    o.pumpThread = false;
    o.maxVoices = maxVoices;
    o.loopbackRate = kRate;
    return o;
  }

  bool ready() const { return kind == Kind::Silent || !engine.isSilent(); }

  // Lets `seconds` of sound play; the loopback's mix is kept in `mixed`.
  void run(double seconds) {
    const int steps = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) step();
  }
  void step() {
    if (kind == Kind::Loopback) {
      std::vector<std::int16_t> chunk(static_cast<std::size_t>(kStep * kRate) * 2);
      engine.renderLoopback(chunk);
      mixed.insert(mixed.end(), chunk.begin(), chunk.end());
    }
    engine.update(kStep);
  }
  // Seconds until the effect has ended (or `limit`).
  double timeUntilEnd(std::uint32_t id, double limit = 5.0) {
    double t = 0;
    while (engine.isEffectPlaying(id) && t < limit) {
      step();
      t += kStep;
    }
    return t;
  }
  // RMS of one channel (0 left, 1 right) over the last `seconds` mixed.
  double rms(double seconds, int channel) const {
    const std::size_t frames = std::min(mixed.size() / 2, static_cast<std::size_t>(seconds * kRate));
    double sum = 0;
    for (std::size_t i = mixed.size() / 2 - frames; i < mixed.size() / 2; ++i) {
      const double v = mixed[2 * i + static_cast<std::size_t>(channel)] / 32768.0;
      sum += v * v;
    }
    return frames ? std::sqrt(sum / static_cast<double>(frames)) : 0.0;
  }

  Kind kind;
  engine::AudioEngine engine;
  std::vector<std::int16_t> mixed;
};

#define REQUIRE_RIG(rig) \
  if (!(rig).ready()) GTEST_SKIP() << "OpenAL's loopback device is not available here"

}  // namespace audio_test
