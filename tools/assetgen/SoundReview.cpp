/*
 * Draws each clip as a labelled spectrogram in a grid four wide. Every column correlates a
 * Hann-windowed slice of the clip with a sine and a cosine per band. A clip's magnitudes are all
 * gathered before any are painted, because colours are relative to that clip's own peak; loudness
 * can't be compared between clips.
 */
#include "SoundReview.h"

#include <algorithm>
#include <cmath>

#include "PixelFont.h"

namespace assetgen {
namespace {

constexpr int kBands = 48;
constexpr int kColumns = 120;
constexpr int kCell = 2;  // pixels per band / column
constexpr float kPi = 3.14159265f;

Rgba heat(float v) {  // 0..1 to a dark-blue .. yellow ramp
  v = std::clamp(v, 0.0f, 1.0f);
  if (v < 0.5f) return Rgba::mix(Rgba(10, 10, 30), Rgba(150, 30, 110), v * 2);
  return Rgba::mix(Rgba(150, 30, 110), Rgba(255, 230, 90), (v - 0.5f) * 2);
}

}  // namespace

Image SoundReview::render(const std::vector<std::pair<std::string, std::vector<float>>>& sounds, int rate) {
  const int cellW = kColumns * kCell + 10, cellH = kBands * kCell + 20;
  const int perRow = 4;
  // Rounds up: 5 sounds give (5 + 3) / 4 = 2 rows.
  const int rows = (static_cast<int>(sounds.size()) + perRow - 1) / perRow;
  Image out(perRow * cellW + 10, rows * cellH + 10, Rgba(24, 24, 32));
  for (std::size_t s = 0; s < sounds.size(); ++s) {
    const auto& [name, samples] = sounds[s];
    const int ox = 10 + static_cast<int>(s % perRow) * cellW, oy = 10 + static_cast<int>(s / perRow) * cellH;
    const double seconds = double(samples.size()) / rate;
    char label[96];
    std::snprintf(label, sizeof label, "%s  %.2fS", name.c_str(), seconds);
    PixelFont::draw(out, ox, oy, label, Rgba(230, 230, 240));
    const int window = 1024;
    std::vector<std::vector<float>> mag(kColumns, std::vector<float>(kBands, 0));
    // Not zero, so that a silent clip doesn't divide by zero below.
    float peak = 1e-9f;
    for (int col = 0; col < kColumns; ++col) {
      const std::size_t centre = samples.size() * col / kColumns;
      for (int band = 0; band < kBands; ++band) {
        // Equal ratios between bands: band 0 is 60 Hz, band 47 is 16000 Hz.
        const float freq = 60.0f * std::pow(16000.0f / 60.0f, band / float(kBands - 1));
        float re = 0, im = 0;
        for (int i = 0; i < window; ++i) {
          const long at = long(centre) + i - window / 2;
          // Positions before or after the clip count as silence.
          if (at < 0 || at >= long(samples.size())) continue;
          const float w = 0.5f - 0.5f * std::cos(2 * kPi * i / (window - 1));
          const float ph = 2 * kPi * freq * i / rate;
          re += samples[at] * w * std::cos(ph);
          im -= samples[at] * w * std::sin(ph);
        }
        mag[col][band] = std::sqrt(re * re + im * im);
        peak = std::max(peak, mag[col][band]);
      }
    }
    for (int col = 0; col < kColumns; ++col)
      for (int band = 0; band < kBands; ++band) {
        const float db = 20 * std::log10(mag[col][band] / peak + 1e-6f);  // 0 .. -120
        // Band 0 goes at the bottom. -60 dB and below is darkest, -30 dB gives 0.5, the peak 1.
        out.fillRect(ox + col * kCell, oy + 8 + (kBands - 1 - band) * kCell, kCell, kCell, heat((db + 60) / 60));
      }
  }
  return out;
}

}  // namespace assetgen
