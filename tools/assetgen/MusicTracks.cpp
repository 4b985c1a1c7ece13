/*
 * Synthesises looping background tunes as interleaved stereo samples. MusicTracks::make picks a
 * track by name; each track function creates a Loop, fills it with chords, melody and drums
 * through Loop::add, may apply Loop::echo, and finishes with Loop::render. Notes are mixed
 * straight into the loop's left and right buffers and wrap at its end, so echo has to follow the
 * last note and render comes after both. Melodies are drawn from seeded random numbers, so
 * changing a seed changes the tune.
 */
#include "MusicTracks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Dsp.h"
#include "Random.h"

namespace assetgen {
namespace {

using namespace dsp;
constexpr float R = MusicTracks::kRate;

enum class Inst { Pad, Bass, Pluck, Lead, Kick, Snare, Hat, Siren, Bell };

struct Note {
  float beat;     // start, in beats
  float length;   // in beats
  float pitch;    // MIDI note (ignored by drums)
  float gain;
  Inst inst;
  float pan = 0;  // -1 left .. 1 right
};

class Loop {
 public:
  Loop(float bpm, int bars) : bpm_(bpm), frames_(static_cast<std::size_t>(bars * 4 * 60.0f / bpm * R)) {
    left_.assign(frames_, 0);
    right_.assign(frames_, 0);
  }
  float beatSeconds() const { return 60.0f / bpm_; }

  void add(const Note& n) {
    const float start = n.beat * beatSeconds(), dur = n.length * beatSeconds();
    // Extra seconds rendered after the note's own length, so it can fade rather than click off.
    const float tail = n.inst == Inst::Pad ? 1.2f : n.inst == Inst::Bell ? 1.5f : 0.3f;
    const std::size_t count = static_cast<std::size_t>((dur + tail) * R);
    const std::size_t first = static_cast<std::size_t>(start * R);
    const float f = midiHz(n.pitch);
    Noise noise(static_cast<std::uint32_t>(first * 2654435761u + 7));
    LowPass lp;
    BandPass bp;
    float ph1 = 0, ph2 = 0, ph3 = 0;
    // Equal-power panning: the squares of gl and gr add up to gain squared, and centre gives 0.707
    // of the gain on both sides. A pan outside -1 to 1 would take the root of a negative number.
    const float gl = n.gain * std::sqrt(0.5f * (1 - n.pan)), gr = n.gain * std::sqrt(0.5f * (1 + n.pan));
    for (std::size_t i = 0; i < count; ++i) {
      const float t = i / R;
      // Full level while the note is held, then a fade that has fallen to about 0.036 when the
      // tail ends.
      const float rel = t < dur ? 1.0f : std::exp(-(t - dur) / (tail * 0.3f));
      float v = 0;
      switch (n.inst) {
        case Inst::Pad: {
          // Two saws 0.4 percent either side of the pitch beat slowly against each other, above a
          // triangle an octave lower. Phases count cycles, so each step adds frequency over sample
          // rate.
          ph1 += f * 0.996f / R;
          ph2 += f * 1.004f / R;
          ph3 += f * 0.5f / R;
          const float raw = saw(ph1) + saw(ph2) + 0.5f * tri(ph3);
          v = lp.process(raw, 700 + 300 * std::sin(t * 0.7f), R) * std::min(1.0f, t / 0.6f) * rel * 0.5f;
          break;
        }
        case Inst::Bass: {
          ph1 += f / R;
          const float raw = saw(ph1) * 0.7f + square(ph1 * 0.5f) * 0.3f;
          v = lp.process(raw, 200 + 1400 * std::exp(-t / 0.08f), R) * std::min(1.0f, t * 300) * rel;
          break;
        }
        case Inst::Pluck: {
          ph1 += f / R;
          v = (tri(ph1) * 0.7f + square(ph1, 0.25f) * 0.3f) * std::exp(-t / 0.18f) * std::min(1.0f, t * 500) * rel;
          break;
        }
        case Inst::Lead: {
          // Vibrato of 0.4 percent at 5.5 Hz, faded in over a third of a second. It changes the
          // step, not the phase, so the wave has no jumps.
          ph1 += f * (1 + 0.004f * std::sin(2 * kPi * 5.5f * t) * std::min(1.0f, t * 3)) / R;
          v = lp.process(square(ph1, 0.35f), 2500, R) * std::min(1.0f, t * 100) * rel * 0.6f;
          break;
        }
        case Inst::Bell: {
          ph1 += f / R;
          // The upper partial is no whole multiple of the pitch and dies first, which makes the
          // ring metallic. rel plays no part here; the bell fades on its own.
          ph2 += f * 2.76f / R;
          v = (std::sin(2 * kPi * ph1) + 0.4f * std::sin(2 * kPi * ph2) * std::exp(-t / 0.3f)) * std::exp(-t / 0.9f) *
              std::min(1.0f, t * 400) * 0.6f;
          break;
        }
        case Inst::Siren: {
          // Swings between f and 1.5 f once every 2 beats, starting at the low end.
          const float sweep = f * (1 + 0.5f * (0.5f + 0.5f * std::sin(2 * kPi * t / (2 * beatSeconds()) - kPi / 2)));
          ph1 += sweep / R;
          v = lp.process(square(ph1, 0.5f) * 0.5f + saw(ph1) * 0.5f, 1800, R) * std::min(1.0f, t * 50) * rel * 0.4f;
          break;
        }
        case Inst::Kick: {
          // Leaves the switch, not the loop; v stays 0 for the remaining frames.
          if (t > 0.4f) break;
          ph1 += (45 + 120 * std::exp(-t / 0.03f)) / R;
          v = std::sin(2 * kPi * ph1) * std::exp(-t / 0.15f) * 1.2f;
          break;
        }
        case Inst::Snare: {
          if (t > 0.3f) break;
          const float tone = std::sin(2 * kPi * 190 * t) * std::exp(-t / 0.04f);
          v = (bp.process(noise.next(), 2500, 0.8f, R) * 1.5f * std::exp(-t / 0.08f) + tone * 0.6f);
          break;
        }
        case Inst::Hat: {
          if (t > 0.1f) break;
          const float x = noise.next();
          v = (x - lp.process(x, 6000, R)) * std::exp(-t / 0.02f) * 0.7f;
          break;
        }
      }
      const std::size_t at = (first + i) % frames_;  // tails wrap round: the loop has no seam
      left_[at] += v * gl;
      right_[at] += v * gr;
    }
  }

  // A ping-pong echo run twice round the loop, so its tail also wraps.
  void echo(float beats, float feedback, float mix) {
    // Must come to at least one frame, since w wraps modulo d.
    const std::size_t d = static_cast<std::size_t>(beats * beatSeconds() * R);
    std::vector<float> dl(d, 0), dr(d, 0);
    std::vector<float> outL = left_, outR = right_;
    std::size_t w = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t i = 0; i < frames_; ++i) {
        const float el = dl[w], er = dr[w];
        // Each side is fed the other side's echo, so repeats alternate between left and right.
        // They fade only while feedback is below 1.
        dl[w] = left_[i] * 0.5f + er * feedback;
        dr[w] = right_[i] * 0.5f + el * feedback;
        w = (w + 1) % d;
        // The first pass only fills the delay lines with the end of the loop; the second carries
        // on from them, so the loop's start hears those echoes.
        if (pass == 1) {
          outL[i] = left_[i] + el * mix;
          outR[i] = right_[i] + er * mix;
        }
      }
    left_ = outL;
    right_ = outR;
  }

  std::vector<float> render(float peak) const {
    float m = 0;
    for (std::size_t i = 0; i < frames_; ++i) m = std::max({m, std::fabs(left_[i]), std::fabs(right_[i])});
    // Sets the loudest sample to peak before saturation, which then lifts it: 0.7 ends up at about
    // 0.82. A silent loop keeps a gain of 1 and avoids dividing by 0.
    const float g = m > 0 ? peak / m : 1;
    std::vector<float> out(frames_ * 2);
    for (std::size_t i = 0; i < frames_; ++i) {
      // Gentle saturation keeps peaks round.
      out[i * 2] = std::tanh(left_[i] * g * 1.2f) / std::tanh(1.2f);
      out[i * 2 + 1] = std::tanh(right_[i] * g * 1.2f) / std::tanh(1.2f);
    }
    return out;
  }

 private:
  float bpm_;
  std::size_t frames_;
  std::vector<float> left_, right_;
};

// Chord roots (MIDI) and whether each chord is minor, one chord per bar.
struct Chord {
  int root;
  bool minor;
};

void chords(Loop& loop, const std::vector<Chord>& prog, int bars, float padGain, float bassGain, int bassPattern) {
  for (int bar = 0; bar < bars; ++bar) {
    const Chord c = prog[bar % prog.size()];
    const float b0 = bar * 4.0f;
    const int third = c.minor ? 3 : 4;
    // Root, third and fifth an octave above the chord root: A minor, root 57, gives 69, 72 and 76.
    // The root sits left, the other two right.
    for (int k : {0, third, 7}) loop.add({b0, 4.0f, float(c.root + 12 + k), padGain, Inst::Pad, k == 0 ? -0.4f : 0.4f});
    if (bassGain <= 0) continue;
    if (bassPattern == 0) {  // roots on beats 1 and 3
      loop.add({b0, 1.5f, float(c.root - 12), bassGain, Inst::Bass});
      loop.add({b0 + 2, 1.5f, float(c.root - 12), bassGain, Inst::Bass});
    } else if (bassPattern == 1) {  // eighths with an octave jump
      for (int e = 0; e < 8; ++e)
        loop.add({b0 + e * 0.5f, 0.4f, float(c.root - 12 + (e % 4 == 3 ? 12 : 0)), bassGain, Inst::Bass});
    } else {  // driving sixteenths
      for (int e = 0; e < 16; ++e)
        loop.add({b0 + e * 0.25f, 0.2f, float(c.root - 12 + (e % 8 == 6 ? 7 : 0)), bassGain * (e % 4 == 0 ? 1 : 0.7f),
                  Inst::Bass});
    }
  }
}

void drums(Loop& loop, int bars, int style, float gain) {
  for (int bar = 0; bar < bars; ++bar) {
    const float b0 = bar * 4.0f;
    for (int e = 0; e < 8; ++e) {
      const float b = b0 + e * 0.5f;
      const bool onBeat = e % 2 == 0;
      if (style == 0) {  // sparse: hats on the off-beats only
        if (!onBeat) loop.add({b, 0.1f, 0, gain * 0.5f, Inst::Hat, 0.3f});
        continue;
      }
      loop.add({b, 0.1f, 0, gain * (onBeat ? 0.4f : 0.6f), Inst::Hat, 0.3f});
      if (style == 1) {
        // e counts eighths, so the kick falls on beat 1 and halfway through beat 3, the snare on
        // beats 2 and 4.
        if (e == 0 || e == 5) loop.add({b, 0.3f, 0, gain, Inst::Kick});
        if (e == 2 || e == 6) loop.add({b, 0.3f, 0, gain * 0.8f, Inst::Snare, -0.1f});
      } else {  // four on the floor with a busier snare
        if (onBeat) loop.add({b, 0.3f, 0, gain, Inst::Kick});
        if (e == 2 || e == 6) loop.add({b, 0.3f, 0, gain * 0.85f, Inst::Snare, -0.1f});
        // One extra sixteenth before the bar line, in every second bar, leads into the next.
        if (e == 7 && bar % 2 == 1) loop.add({b + 0.25f, 0.2f, 0, gain * 0.5f, Inst::Snare, 0.2f});
      }
    }
  }
}

// A melody over the progression: notes from the chord tones and the minor pentatonic.
void melody(Loop& loop, const std::vector<Chord>& prog, int firstBar, int bars, int octave, Inst inst, float gain,
            float density, unsigned seed, float pan) {
  Random r(seed);
  const int penta[] = {0, 3, 5, 7, 10, 12};
  // Bars repeat in pairs (a phrase and its answer), which makes the tune hummable.
  std::vector<std::vector<Note>> phrase(2);
  // The first slot always sounds, so neither phrase is empty. The order of the random draws
  // matters: an added or moved draw changes the tune a seed gives.
  for (int p = 0; p < 2; ++p)
    for (int s = 0; s < 8; ++s)
      if (r.unit() < density || s == 0) {
        const int deg = penta[r.range(0, 5)];
        const float len = r.chance(0.3f) ? 1.0f : 0.5f;
        // pitch holds only the offset from the chord here; root and octave are added per bar
        // below.
        phrase[p].push_back({s * 0.5f, len * 0.9f, float(deg), gain * (s % 2 == 0 ? 1.0f : 0.8f), inst, pan});
      }
  for (int bar = firstBar; bar < firstBar + bars; ++bar) {
    // Bars are counted from the start of the loop, so a melody entering at bar 8 still meets the
    // chord that chords plays there.
    const Chord c = prog[bar % prog.size()];
    for (Note n : phrase[bar % 2]) {
      n.beat += bar * 4.0f;
      n.pitch = float(c.root + octave * 12) + n.pitch;
      loop.add(n);
    }
  }
}

std::vector<float> menu() {
  const std::vector<Chord> prog = {{57, true}, {53, false}, {50, true}, {52, false}};  // Am F Dm E
  Loop loop(84, 16);
  chords(loop, prog, 16, 0.25f, 0.35f, 0);
  melody(loop, prog, 0, 8, 1, Inst::Bell, 0.35f, 0.35f, 101, 0.2f);
  melody(loop, prog, 8, 8, 1, Inst::Bell, 0.35f, 0.45f, 102, -0.2f);
  drums(loop, 16, 0, 0.3f);
  loop.echo(0.75f, 0.45f, 0.5f);
  return loop.render(0.7f);
}

std::vector<float> floorOne() {
  const std::vector<Chord> prog = {{50, true}, {46, false}, {48, false}, {45, true}};  // Dm Bb C Am
  Loop loop(112, 16);
  chords(loop, prog, 16, 0.15f, 0.45f, 1);
  melody(loop, prog, 0, 8, 1, Inst::Pluck, 0.35f, 0.55f, 202, -0.2f);
  melody(loop, prog, 8, 8, 1, Inst::Pluck, 0.35f, 0.6f, 203, 0.1f);
  // Two octaves above the roots and much quieter, this bell joins only for the second half.
  melody(loop, prog, 8, 8, 2, Inst::Bell, 0.12f, 0.25f, 204, 0.5f);
  drums(loop, 16, 1, 0.45f);
  loop.echo(0.5f, 0.3f, 0.3f);
  return loop.render(0.7f);
}

std::vector<float> floorTwo() {
  const std::vector<Chord> prog = {{52, true}, {53, false}, {52, true}, {50, false}};  // Em F Em D
  Loop loop(128, 16);
  chords(loop, prog, 16, 0.12f, 0.4f, 2);
  melody(loop, prog, 0, 8, 1, Inst::Lead, 0.3f, 0.5f, 303, 0.25f);
  melody(loop, prog, 8, 8, 1, Inst::Lead, 0.3f, 0.6f, 305, 0.25f);
  melody(loop, prog, 0, 16, 2, Inst::Pluck, 0.15f, 0.3f, 304, -0.4f);
  drums(loop, 16, 2, 0.5f);
  loop.echo(0.75f, 0.25f, 0.25f);
  return loop.render(0.72f);
}

std::vector<float> lockdown() {
  const std::vector<Chord> prog = {{48, true}, {48, true}, {49, false}, {47, false}};  // Cm Cm Db B
  Loop loop(150, 8);
  chords(loop, prog, 8, 0.1f, 0.45f, 2);
  // Each siren lasts 8 beats, exactly four sweeps, so the next starts at the low end where the
  // last one finished.
  for (int bar = 0; bar < 8; bar += 2) loop.add({bar * 4.0f, 8.0f, 72, 0.35f, Inst::Siren, 0.0f});
  melody(loop, prog, 0, 8, 1, Inst::Pluck, 0.3f, 0.7f, 404, 0.3f);
  drums(loop, 8, 2, 0.55f);
  return loop.render(0.75f);
}

}  // namespace

// Builds the track anew on each call; an unknown name throws.
std::vector<float> MusicTracks::make(const std::string& name) {
  if (name == "bgm/menu") return menu();
  if (name == "bgm/lv1") return floorOne();
  if (name == "bgm/lv2") return floorTwo();
  if (name == "bgm/lock1") return lockdown();
  throw std::runtime_error("no music for '" + name + "'");
}

}  // namespace assetgen
