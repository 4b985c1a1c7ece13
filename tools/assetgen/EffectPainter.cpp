/*
 * Paints the blood and the floor hazards frame by frame, and hands out a plain white particle
 * square separately. Each painter works out one picture from its frame index alone and layers
 * shapes from back to front, so drawing order decides what stays visible. Randomness comes from
 * generators with fixed seeds, which makes repeated runs give the same pixels.
 */
#include "EffectPainter.h"

#include <cmath>
#include <string>

#include "Palette.h"
#include "Random.h"

namespace assetgen {
namespace {

using namespace palette;

// A splatter leaves the cut at the left edge and flies to the right.
Image splatter(int variant, int frame) {
  Image img(16, 10);
  Random r(600 + variant * 17);
  // Growth goes from 0.2 to 1 over five frames, so the streak length runs from 6.2 to 15 pixels on
  // the 16 pixel canvas.
  const float grow = (frame + 1) / 5.0f;
  // Main streak: a tapering smear.
  const float len = 4 + 11 * grow;
  for (int i = 0; i <= static_cast<int>(len); ++i) {
    const float t = i / len;
    // The smear narrows from its full width at the cut to 30 percent at the tip, for variant 0
    // from 3.2 to 0.96.
    const float w = (variant == 0 ? 3.2f : 2.6f) * (1 - t * 0.7f);
    img.fillEllipse(1 + i, 5 + (variant == 1 ? std::sin(t * 3) * 1.2f : 0), w * 0.6f, w * 0.5f,
                    i < len * 0.4f ? kBloodDark : kBlood);
  }
  // Droplets further out.
  for (int d = 0; d < 7; ++d) {
    const float dx = 4 + r.unit() * 11, dy = 5 + r.signedUnit() * 4;
    const float at = dx / 15.0f;
    // A droplet appears once the streak's growth has reached its distance: one at dx = 10 has 0.67
    // and first shows in frame 3, where growth is 0.8.
    if (at > grow) continue;
    // Draws in separate statements: argument order is unspecified, the pixels must not be.
    const float rx = 0.8f + r.unit() * 0.6f;
    const Rgba c = r.chance(0.5f) ? kBlood : kBloodLight;
    img.fillEllipse(dx, dy, rx, 0.7f, c);
  }
  if (frame >= 3) img.set(3, 4, kBloodLight);  // a wet highlight once it settles
  return img;
}

Image pool(int frame) {
  Image img(20, 16);
  const float t = (frame + 1) / 6.0f;
  // The square root makes the pool spread quickly at first and then slow down, from about 5.7 by
  // 4.3 to 9.5 by 7.
  const float rx = 3 + 6.5f * std::sqrt(t), ry = 2.5f + 4.5f * std::sqrt(t);
  img.fillEllipse(10, 8, rx, ry, kBloodDark);
  // Lobes make the edge irregular.
  img.fillEllipse(10 + rx * 0.5f, 8 + ry * 0.4f, rx * 0.5f, ry * 0.5f, kBloodDark);
  // This lobe reaches 1.05 * rx to the left, 9.975 pixels in the last frame. The centre is 10
  // pixels from the edge, so a larger factor would cut it off.
  img.fillEllipse(10 - rx * 0.6f, 8 - ry * 0.3f, rx * 0.45f, ry * 0.45f, kBloodDark);
  img.fillEllipse(10, 8, rx * 0.8f, ry * 0.75f, kBlood);
  img.fillEllipse(10 - rx * 0.3f, 8 - ry * 0.35f, rx * 0.25f, ry * 0.2f, kBloodLight);
  return img;
}

Image goo(int frame) {
  Image img(30, 30);
  const Rgba slime(126, 190, 20), dark(80, 130, 16), light(190, 240, 90);
  Random r(700);
  // A puddle that spreads over the doorway, wobbling.
  img.fillEllipse(15, 17, 14, 12, dark);
  for (int b = 0; b < 6; ++b) {
    // Steps of 1.05 radians spread six blobs around nearly a full circle, and the frame term turns
    // the ring a little each time.
    const float a = b * 1.05f + frame * 0.3f;
    img.fillEllipse(15 + std::cos(a) * 9, 17 + std::sin(a) * 7, 5 + std::sin(frame + b) * 0.8f, 4, dark);
  }
  img.fillEllipse(15, 16, 12, 10, slime);
  img.fillEllipse(11, 12, 4, 2, light);
  // Bubbles rise and pop.
  const int bubbles[][2] = {{8, 20}, {19, 13}, {21, 22}, {13, 24}};
  for (int i = 0; i < 4; ++i) {
    // Each bubble passes through radius 1, 1.7 and 2.4 and is then gone for one frame. The offset
    // by i means exactly one of the four is missing in each frame, and the cycle closes after four
    // frames.
    const int phase = (frame + i) % 4;
    if (phase == 3) continue;
    const float rr = 1 + phase * 0.7f;
    img.fillEllipse(bubbles[i][0], bubbles[i][1], rr, rr, light);
    img.set(bubbles[i][0], bubbles[i][1], slime);
  }
  (void)r;
  return img;
}

Image spikes(int frame) {
  Image img(30, 30);
  img.fillRect(1, 3, 28, 26, kMetalDark.shade(-0.3f));
  img.frameRect(1, 3, 28, 26, kMetalDark);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col) {
      const float x = 4 + col * 5.5f + (row % 2) * 2.5f, y = 8 + row * 6;
      img.fillPolygon({x - 2, y + 2, x + 2, y + 2, x, y - 4}, kMetal);
      img.line(static_cast<int>(x), static_cast<int>(y - 3), static_cast<int>(x), static_cast<int>(y + 1), kMetalLight);
      // Adding frame * 3 moves the glint about: in the front row of the array it is on column 0 in
      // frame 0, column 4 in frame 1 and column 1 in frame 2.
      if ((row * 5 + col + frame * 3) % 7 == 0) img.set(static_cast<int>(x), static_cast<int>(y - 4), Rgba(255, 255, 255));
    }
  return img;
}

Image wires(int frame) {
  Image img(30, 30);
  // The frame is part of the seed, so the sparks jump between frames yet stay the same on every
  // run.
  Random r(800 + frame);
  // Torn cables snake across the floor.
  const Rgba cable(40, 40, 46), insulation(200, 60, 40);
  img.thickLine(0, 10, 12, 14, 2.0f, cable);
  img.thickLine(12, 14, 20, 9, 2.0f, cable);
  img.thickLine(20, 9, 30, 12, 2.0f, cable);
  img.thickLine(3, 24, 14, 20, 2.0f, insulation);
  img.thickLine(14, 20, 27, 25, 2.0f, insulation);
  img.fillRect(11, 13, 3, 3, kGold);  // bare copper
  img.fillRect(13, 19, 3, 3, kGold);
  // Sparks jump between the bare ends.
  const Rgba spark(170, 230, 255), core(255, 255, 255);
  // The spark starts on the upper bare patch and drops one pixel per step, so six steps end at y =
  // 21, level with the lower patch.
  int x = 12, y = 15;
  for (int i = 0; i < 6; ++i) {
    const int nx = x + r.range(-2, 2), ny = y + 1;
    img.line(x, y, nx, ny, spark);
    x = nx;
    y = ny;
  }
  for (int s = 0; s < 4; ++s) {
    const int sx = r.range(6, 24), sy = r.range(6, 26);
    img.set(sx, sy, core);
    img.blend(sx - 1, sy, spark.withAlpha(160));
    img.blend(sx + 1, sy, spark.withAlpha(160));
    img.blend(sx, sy - 1, spark.withAlpha(160));
    img.blend(sx, sy + 1, spark.withAlpha(160));
  }
  img.blendEllipse(13, 17, 7, 6, Rgba(120, 200, 255, frame % 2 ? 70 : 35));  // the glow pulses
  return img;
}

}  // namespace

Image EffectPainter::particleSquare() {
  Image img(8, 8, Rgba(255, 255, 255));
  return img;
}

void EffectPainter::paintAll(SpriteSet& set) {
  // The loop counts are tied to the painters: splatter divides by 5, pool by 6, and the goo
  // bubbles repeat after 4. Changing a count here means changing the matching constant there.
  for (int i = 0; i < 5; ++i) {
    set.addFrame("Blood/splatter1_", i, splatter(0, i));
    set.addFrame("Blood/splatter2_", i, splatter(1, i));
  }
  for (int i = 0; i < 6; ++i) set.addFrame("Blood/pool1_", i, pool(i));
  for (int i = 0; i < 4; ++i) {
    set.addFrame("Hazard/Goo_", i, goo(i));
    set.addFrame("Hazard/Spikes_", i, spikes(i));
    set.addFrame("Hazard/Wires_", i, wires(i));
  }
}

}  // namespace assetgen
