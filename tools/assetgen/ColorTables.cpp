#include "ColorTables.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace assetgen {
namespace {

struct Col {
  float r, g, b;  // 0..1
};

using Grade = std::function<Col(Col)>;

float luma(Col c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

Col saturate(Col c, float s) {
  const float l = luma(c);
  return {l + (c.r - l) * s, l + (c.g - l) * s, l + (c.b - l) * s};
}

// A mood: keep the picture readable (contrast and brightness stay close to
// the source) while shifting shadows and highlights towards two tints.
Grade mood(Col shadowTint, Col lightTint, float sat, float gain, float lift, float gamma = 1.0f) {
  return [=](Col in) {
    // Night: mid-tones sink a little (gamma above 1) while black and white stay put.
    const Col c{std::pow(in.r, gamma), std::pow(in.g, gamma), std::pow(in.b, gamma)};
    Col s = saturate(c, sat);
    const float l = luma(c);
    const float ws = (1 - l) * (1 - l), wl = l * l;
    Col o{s.r + (shadowTint.r - 0.5f) * ws * 0.5f + (lightTint.r - 0.5f) * wl * 0.35f,
          s.g + (shadowTint.g - 0.5f) * ws * 0.5f + (lightTint.g - 0.5f) * wl * 0.35f,
          s.b + (shadowTint.b - 0.5f) * ws * 0.5f + (lightTint.b - 0.5f) * wl * 0.35f};
    return Col{lift + o.r * gain, lift + o.g * gain, lift + o.b * gain};
  };
}

Grade gradeFor(const std::string& preset) {
  if (preset == "default") return [](Col c) { return c; };
  if (preset == "invert") return [](Col c) { return Col{1 - c.r, 1 - c.g, 1 - c.b}; };
  if (preset == "white") return [](Col) { return Col{1, 1, 1}; };
  if (preset == "black") return [](Col) { return Col{0, 0, 0}; };
  // The hit flash: everything washed in hot red, still showing shapes.
  if (preset == "hit")
    return [](Col c) {
      const float l = luma(c);
      return Col{0.55f + l * 0.45f, l * 0.35f, l * 0.3f};
    };
  // Lockdown of a hazard room: a dark red alarm light.
  if (preset == "r_hazard_active")
    return [](Col c) {
      const float l = luma(c);
      return Col{0.12f + l * 0.95f + (c.r - l) * 0.2f, l * 0.42f, l * 0.38f + (c.b - l) * 0.1f};
    };
  // Ground floor: the lobby, warm security lights.
  if (preset == "f1_0") return mood({0.42f, 0.42f, 0.64f}, {0.72f, 0.58f, 0.38f}, 0.95f, 1.0f, 0.0f);
  // Lower floors: moonlit blue, tired fluorescent green, dusk violet.
  if (preset == "f1_a") return mood({0.40f, 0.46f, 0.72f}, {0.50f, 0.56f, 0.62f}, 0.85f, 0.96f, 0.01f, 1.15f);
  if (preset == "f1_b") return mood({0.40f, 0.62f, 0.52f}, {0.52f, 0.62f, 0.48f}, 0.85f, 0.96f, 0.01f, 1.15f);
  if (preset == "f1_c") return mood({0.56f, 0.40f, 0.70f}, {0.60f, 0.52f, 0.60f}, 0.9f, 0.96f, 0.01f, 1.15f);
  // Upper floors: the building turns hostile near the top.
  if (preset == "f2_a") return mood({0.66f, 0.32f, 0.40f}, {0.64f, 0.50f, 0.40f}, 0.8f, 0.92f, 0.02f, 1.2f);
  if (preset == "f2_b") return mood({0.32f, 0.56f, 0.62f}, {0.44f, 0.60f, 0.60f}, 0.6f, 0.92f, 0.02f, 1.2f);
  if (preset == "f2_c") return mood({0.52f, 0.46f, 0.30f}, {0.66f, 0.56f, 0.36f}, 0.7f, 0.92f, 0.02f, 1.2f);
  throw std::runtime_error("no colour table for preset '" + preset + "'");
}

int toByte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Image ColorTables::make(const std::string& preset) {
  const Grade grade = gradeFor(preset);
  Image img(256, 16);
  for (int k = 0; k < 16; ++k)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        if (preset == "default") {
          img.set(k * 16 + x, y, Rgba(17 * x, 17 * y, 17 * k));  // exact, no float round trip
          continue;
        }
        const Col out = grade(Col{x / 15.0f, y / 15.0f, k / 15.0f});
        img.set(k * 16 + x, y, Rgba(toByte(out.r), toByte(out.g), toByte(out.b)));
      }
  return img;
}

}  // namespace assetgen
