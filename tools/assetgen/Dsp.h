#pragma once
// Small building blocks for synthesised sound: a seeded noise source, simple
// filters and envelopes. Everything is deterministic.
#include <cmath>
#include <cstdint>

namespace assetgen::dsp {

inline constexpr float kPi = 3.14159265358979f;

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1) {}
  float next() {  // -1..1
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return (s_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t s_;
};

// One-pole low-pass; cutoff in Hz.
class LowPass {
 public:
  float process(float x, float cutoff, float rate) {
    const float a = 1.0f - std::exp(-2.0f * kPi * cutoff / rate);
    y_ += a * (x - y_);
    return y_;
  }

 private:
  float y_ = 0;
};

// A resonant band-pass (state-variable filter); centre in Hz, q >= 0.5.
class BandPass {
 public:
  float process(float x, float centre, float q, float rate) {
    const float f = 2.0f * std::sin(kPi * std::fmin(centre, rate * 0.24f) / rate);
    low_ += f * band_;
    const float high = x - low_ - band_ / q;
    band_ += f * high;
    lowOut = low_;
    highOut = high;
    return band_;
  }
  float lowOut = 0, highOut = 0;

 private:
  float low_ = 0, band_ = 0;
};

// Attack-decay envelope: rises linearly over attack seconds, then decays exponentially.
inline float ad(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

inline float saw(float phase) { return 2.0f * (phase - std::floor(phase + 0.5f)); }
inline float square(float phase, float duty = 0.5f) { return phase - std::floor(phase) < duty ? 1.0f : -1.0f; }
inline float tri(float phase) { return 4.0f * std::fabs(phase - std::floor(phase + 0.5f)) - 1.0f; }
inline float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

}  // namespace assetgen::dsp
