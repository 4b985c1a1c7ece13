/*
 * Synthesises short mono sound effects, one recipe for each name. make picks the recipe, which
 * fills a zeroed buffer sample by sample from noise, filters, oscillators and envelopes; normalise
 * then sets the loudness and fades the ends. Recipes can therefore mix their layers at any level,
 * since only the balance between them reaches the result. Filters and running phases carry state
 * from one sample to the next, so they are declared outside the loops and samples must be made in
 * order.
 */
#include "SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Dsp.h"

namespace assetgen {
namespace {

using namespace dsp;
constexpr float R = SoundEffects::kRate;

std::vector<float> buffer(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * R), 0.0f); }

void normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
  // Short fades at both ends so no clip starts or ends with a click.
  const std::size_t fade = std::min<std::size_t>(s.size() / 4, 64);
  // The fade is a quarter of the clip at most, so the two never overlap and an empty clip skips
  // the loop. Coming after the scaling, they can lower a peak that lies in the first or last 64
  // samples.
  for (std::size_t i = 0; i < fade; ++i) {
    s[i] *= static_cast<float>(i) / fade;
    s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
  }
}

// A sword cutting the air: band-passed noise whose centre sweeps.
std::vector<float> swish(float seconds, float f0, float f1, unsigned seed) {
  auto s = buffer(seconds);
  Noise n(seed);
  BandPass bp;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R, u = t / seconds;
    // The power pulls the loudest point forward: the sine peaks where u^0.6 = 0.5, at about u =
    // 0.31, so the stroke swells fast and dies slowly.
    const float env = std::sin(kPi * std::pow(u, 0.6f)) * (1 - u * 0.3f);
    // A quarter sine moves quickly first and settles at f1: from 2500 to 7000 it has reached about
    // 5680 at half time.
    const float centre = f0 + (f1 - f0) * std::sin(kPi * u * 0.5f);
    s[i] = bp.process(n.next(), centre, 2.2f, R) * env;
  }
  return s;
}

// Steel ringing: inharmonic partials with a bright attack.
void ring(std::vector<float>& s, float start, float base, float decay, float gain) {
  const float partials[] = {1.0f, 2.76f, 5.40f, 8.93f};
  const float amps[] = {1.0f, 0.6f, 0.35f, 0.2f};
  // Adds to what s already holds and stops at its end, so the ring is cut off rather than
  // lengthening the clip.
  for (std::size_t i = static_cast<std::size_t>(start * R); i < s.size(); ++i) {
    const float t = i / R - start;
    float v = 0;
    // Higher partials fade sooner: with decay 0.35 the four time constants are 0.35, 0.175, 0.117
    // and 0.0875 s.
    for (int k = 0; k < 4; ++k) v += amps[k] * std::sin(2 * kPi * base * partials[k] * t) * std::exp(-t / (decay / (1 + k)));
    s[i] += v * gain * std::min(1.0f, t * 2000);
  }
}

std::vector<float> makeSword1() {  // the logo's "shing": a blade drawn and ringing
  auto s = swish(0.9f, 2500, 7000, 5);
  for (auto& v : s) v *= 0.5f;
  ring(s, 0.12f, 1320, 0.35f, 0.6f);
  return s;
}

std::vector<float> makeSword2() {  // end of the dash: a short swish with a light ring
  auto s = swish(0.35f, 1800, 5000, 6);
  ring(s, 0.05f, 1760, 0.12f, 0.25f);
  return s;
}

std::vector<float> makeSword3() {  // blade through flesh: a wet slice with a thump
  auto s = buffer(0.35f);
  Noise n(7);
  BandPass bp;
  LowPass lp;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R;
    // The centre falls to 900 Hz at the end of the 0.35 s; it would hit zero at 0.5 s, so a longer
    // buffer needs a gentler slope. n feeds slice and squelch in turn, so swapping those lines
    // changes the sound.
    const float slice = bp.process(n.next(), 3000 - t * 6000, 1.5f, R) * ad(t, 0.005f, 0.06f);
    // Because the falling frequency is multiplied by t, the heard pitch drops twice as fast as
    // written: 140 - 400t, or 112 Hz at 0.07 s.
    const float thump = std::sin(2 * kPi * (140 - t * 200) * t) * ad(t, 0.002f, 0.07f);
    const float squelch = lp.process(n.next(), 900, R) * ad(t - 0.03f, 0.01f, 0.1f) * 2.5f;
    s[i] = slice * 0.9f + thump * 0.8f + squelch;
  }
  return s;
}

std::vector<float> makeWhoosh(float seconds, float f0, float f1, unsigned seed) { return swish(seconds, f0, f1, seed); }

std::vector<float> makeBite() {  // two crunchy chomps and a wet tear
  auto s = buffer(0.45f);
  Noise n(9);
  BandPass bp;
  LowPass lp;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R;
    // Subtracting from t delays an envelope: the second chomp comes 0.11 s after the first, at 0.8
    // of its level. jaw repeats the same delay so that its thuds stay on the bites.
    const float chomp = ad(t, 0.003f, 0.03f) + 0.8f * ad(t - 0.11f, 0.003f, 0.035f);
    const float crunch = bp.process(n.next(), 1800, 1.2f, R) * chomp * 1.6f;
    const float tear = lp.process(n.next(), 1200, R) * ad(t - 0.16f, 0.02f, 0.12f) * 2.0f;
    const float jaw = std::sin(2 * kPi * 95 * t) * (ad(t, 0.002f, 0.04f) + ad(t - 0.11f, 0.002f, 0.04f)) * 0.5f;
    s[i] = crunch + tear + jaw;
  }
  return s;
}

std::vector<float> makeBloody(float seconds, float pitch, unsigned seed) {  // a wet splat
  auto s = buffer(seconds);
  Noise n(seed);
  BandPass bp;
  LowPass lp;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R;
    const float wobble = 1 + 0.5f * std::sin(2 * kPi * 18 * t);
    // The centre starts at 1.2 times pitch, swings by half either way 18 times a second and sinks
    // with t. It stays positive only while t is below 1.2 s, well above the 0.6 s used here.
    const float body = bp.process(n.next(), pitch * wobble * (1.2f - t), 4.0f, R);
    const float drip = lp.process(n.next(), 500, R) * 3.0f;
    s[i] = (body * 1.2f + drip) * ad(t, 0.004f, seconds * 0.3f);
  }
  return s;
}

std::vector<float> makeClick() {  // the guard clicking as the stroke begins
  auto s = buffer(0.12f);
  Noise n(11);
  BandPass bp;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R;
    s[i] = bp.process(n.next(), 4200, 3.0f, R) * ad(t, 0.0005f, 0.008f) +
           0.6f * std::sin(2 * kPi * 2400 * t) * ad(t - 0.03f, 0.0005f, 0.01f);
  }
  return s;
}

std::vector<float> makeCoin() {  // the classic two-note coin
  auto s = buffer(0.5f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R;
    const float f = t < 0.07f ? midiHz(83) : midiHz(88);
    const float env = t < 0.07f ? 1.0f : std::exp(-(t - 0.07f) / 0.12f);
    s[i] = (square(f * t, 0.5f) * 0.5f + std::sin(2 * kPi * f * t) * 0.5f) * env;
  }
  return s;
}

std::vector<float> makeDeath() {  // a falling tone and a body hitting the floor
  auto s = buffer(1.6f);
  Noise n(13);
  LowPass lp;
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R;
    // Two octaves down in 1.2 s: 440 Hz at the start, 220 at 0.6 s, 110 at 1.2 s.
    const float f = 440 * std::pow(0.25f, t / 1.2f);
    // The phase is summed because f changes at each sample. It is not wrapped at 1, since phase *
    // 0.5 below would then jump by half a cycle.
    phase += f / R;
    const float tone = (tri(phase) * 0.7f + saw(phase * 0.5f) * 0.3f) * std::exp(-t / 0.9f) * std::min(1.0f, t * 40);
    const float thud = (std::sin(2 * kPi * (70 - (t - 0.9f) * 30) * (t - 0.9f)) + lp.process(n.next(), 300, R) * 2) *
                       ad(t - 0.9f, 0.003f, 0.15f);
    s[i] = tone * 0.7f + thud;
  }
  return s;
}

std::vector<float> makeElectric() {  // a buzzing zap with crackles
  auto s = buffer(0.6f);
  Noise n(17), crackle(19);
  BandPass bp;
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R;
    phase += (120 + 40 * std::sin(2 * kPi * 7 * t)) / R;
    const float buzz = (saw(phase) * 0.6f + square(phase * 3, 0.3f) * 0.3f);
    float spark = 0;
    if (crackle.next() > 0.985f) spark = 1.0f;
    const float hiss = bp.process(n.next(), 5000, 1.0f, R);
    s[i] = (buzz * 0.6f + hiss * 0.5f + spark) * ad(t, 0.003f, 0.25f);
  }
  return s;
}

std::vector<float> makeItem() {  // using an item: a bright rising arpeggio
  auto s = buffer(0.45f);
  const float notes[] = {72, 76, 79, 84};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R;
    // The cap keeps the last note sounding and the index inside notes, as t / 0.07 reaches 4 at
    // 0.28 s. At t = 0.1, k is 1 and local 0.03, so each note gets a fresh envelope.
    const int k = std::min(3, static_cast<int>(t / 0.07f));
    const float f = midiHz(notes[k]);
    const float local = t - k * 0.07f;
    s[i] = (tri(f * t) * 0.7f + square(f * t, 0.25f) * 0.2f) * ad(local, 0.002f, k == 3 ? 0.15f : 0.05f);
  }
  return s;
}

std::vector<float> makeSoda() {  // a can opening: click, pop, hiss and fizz
  auto s = buffer(0.9f);
  Noise n(23), fizz(29);
  BandPass click;
  LowPass hissLp;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R;
    const float c = click.process(n.next(), 3500, 6.0f, R) * ad(t, 0.0005f, 0.006f) * 3;
    const float pop = std::sin(2 * kPi * (900 - t * 2000) * t) * ad(t - 0.02f, 0.001f, 0.015f);
    // Kept in a variable because the hiss is the noise minus its own low-passed copy, which leaves
    // what lies above about 4000 Hz. Two separate draws would not cancel.
    const float raw = n.next();
    const float hiss = (raw - hissLp.process(raw, 4000, R)) * ad(t - 0.025f, 0.01f, 0.25f) * 1.2f;
    const float bubbles = fizz.next() > 0.992f ? 0.5f * ad(t - 0.1f, 0.05f, 0.5f) : 0.0f;
    s[i] = c + pop * 0.8f + hiss + bubbles;
  }
  return s;
}

std::vector<float> makeWood1() {  // wood breaking: splintering cracks and a hollow knock
  auto s = buffer(0.7f);
  Noise n(31);
  BandPass bp, body;
  const float cracks[] = {0.0f, 0.035f, 0.06f, 0.11f, 0.19f};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R;
    float e = 0;
    // Each crack is longer and weaker than the one before, from 12 ms at full level to 28 ms at
    // 0.4.
    for (int k = 0; k < 5; ++k) e += ad(t - cracks[k], 0.001f, 0.012f + k * 0.004f) * (1.0f - k * 0.15f);
    const float crack = bp.process(n.next(), 1500 + 900 * std::sin(t * 40), 2.0f, R) * e * 2.0f;
    const float knock = body.process(n.next(), 260, 8.0f, R) * ad(t, 0.002f, 0.09f) * 2.5f;
    const float debris = n.next() * ad(t - 0.25f, 0.02f, 0.1f) * 0.15f;
    s[i] = crack + knock + debris;
  }
  return s;
}

std::vector<float> makeWood2() {  // a heavy slam on the floor
  auto s = buffer(0.6f);
  Noise n(37);
  LowPass lp;
  BandPass bp;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R;
    const float boom = std::sin(2 * kPi * (90 - t * 60) * t) * ad(t, 0.002f, 0.18f);
    const float rumble = lp.process(n.next(), 250, R) * ad(t, 0.005f, 0.2f) * 3;
    const float knock = bp.process(n.next(), 420, 5.0f, R) * ad(t, 0.001f, 0.05f) * 2;
    s[i] = boom + rumble + knock;
  }
  return s;
}

std::vector<float> makeZombie() {  // a rasping groan through a vowel-like filter
  auto s = buffer(1.2f);
  Noise n(41);
  BandPass f1, f2;
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = i / R;
    const float pitch = 85 + 10 * std::sin(2 * kPi * 3.3f * t) + 15 * std::sin(kPi * t / 1.2f);
    phase += pitch / R;
    const float src = saw(phase) + n.next() * 0.35f;
    const float formant = 500 + 200 * std::sin(kPi * t / 1.2f);
    // Two filters side by side on the same source: one formant glides from 500 to 700 Hz and back,
    // the other stays at 1100.
    const float v = f1.process(src, formant, 5.0f, R) + 0.6f * f2.process(src, 1100, 6.0f, R);
    // The 1.2 here, in pitch and in formant repeats the buffer's length, so they must change
    // together.
    const float env = std::sin(kPi * std::min(1.0f, t / 1.2f)) * (0.8f + 0.2f * std::sin(2 * kPi * 6 * t));
    s[i] = v * env;
  }
  return s;
}

}  // namespace

std::vector<float> SoundEffects::make(const std::string& name) {
  std::vector<float> s;
  float peak = 0.8f;
  // Where a branch also sets peak, the comma joins both assignments into one statement, so no
  // braces are needed; the others keep 0.8.
  if (name == "sfx/sword1") s = makeSword1();
  else if (name == "sfx/sword2") s = makeSword2();
  else if (name == "sfx/sword3") s = makeSword3();
  else if (name == "sfx/whoosh1") s = makeWhoosh(0.5f, 600, 2600, 43);
  else if (name == "sfx/whoosh2") s = makeWhoosh(0.4f, 1500, 4500, 47);
  else if (name == "sfx/bite1") s = makeBite();
  else if (name == "sfx/bloody1") s = makeBloody(0.6f, 500, 53);
  else if (name == "sfx/bloody2") s = makeBloody(0.35f, 800, 59);
  else if (name == "sfx/click1") s = makeClick(), peak = 0.6f;
  else if (name == "sfx/coin1") s = makeCoin(), peak = 0.5f;
  else if (name == "sfx/death1") s = makeDeath();
  else if (name == "sfx/electric") s = makeElectric(), peak = 0.7f;
  else if (name == "sfx/item1") s = makeItem(), peak = 0.5f;
  else if (name == "sfx/soda1") s = makeSoda(), peak = 0.7f;
  else if (name == "sfx/wood1") s = makeWood1();
  else if (name == "sfx/wood2") s = makeWood2();
  else if (name == "sfx/zombie1") s = makeZombie();
  else throw std::runtime_error("no synthesis for sound effect '" + name + "'");
  normalise(s, peak);
  return s;
}

}  // namespace assetgen
