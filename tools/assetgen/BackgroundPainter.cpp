/*
 * Paints the building's scenery pixel by pixel in code and adds every picture to a SpriteSet under
 * its path. paintAll is the way in; the helpers it calls each build and return an Image and share
 * nothing but constants, the wall styles and one another's results. Both the full and the lowered
 * walls take their colours from wallStyle, and the corner pictures are sampled from finished
 * walls, so a change to a wall reaches its end face too. Helpers that need noise seed a generator
 * of their own with fixed numbers, so the order of painting does not alter them.
 */
#include "BackgroundPainter.h"

#include <cmath>
#include <string>

#include "Palette.h"
#include "PixelFont.h"
#include "Random.h"
#include "game/assets/AssetCatalog.h"

namespace assetgen {
namespace {

using namespace palette;
constexpr int T = 30;          // tile
constexpr int kWallH = 55;     // back wall picture height
constexpr int kCutH = 8;       // face of a lowered (cut) front wall
constexpr int kCap = 4;        // thickness of a wall top

// ---- floors (each tiles seamlessly with itself) ----

Image tiledFloor() {
  Image img(T, T);
  Random r(101);
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      // A square is 15 pixels wide, so a tile holds two by two and the checker runs on unbroken
      // into the next copy. At (20, 5) the sum is 1 + 0, which is odd, so the darker colour is
      // taken.
      const bool checker = ((x / 15) + (y / 15)) % 2 == 0;
      Rgba c = checker ? Rgba(176, 180, 196) : Rgba(150, 156, 176);
      // Grout lies only on the left and top edge of a square, so neighbouring tiles meet in a
      // single line rather than a double one.
      if (x % 15 == 0 || y % 15 == 0) c = Rgba(104, 108, 130);
      else if (x % 15 == 1 || y % 15 == 1) c = c.shade(0.12f);
      // This draws once for every pixel, grout included. Another draw inside the loop would shift
      // the speckle of the pixels after it.
      if (r.chance(0.05f)) c = c.shade(-0.06f);
      img.set(x, y, c);
    }
  return img;
}

Image greenFloor() {
  Image img(T, T);
  Random r(102);
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      Rgba c(72, 116, 96);
      // The second draw happens only when the first succeeds and picks lighter or darker with
      // equal odds.
      if (r.chance(0.12f)) c = c.shade(r.chance(0.5f) ? 0.1f : -0.1f);
      if (y == 0) c = Rgba(56, 92, 78);  // seam between sheets of linoleum
      img.set(x, y, c);
    }
  // Scuffs from a thousand shoes.
  img.set(7, 9, Rgba(60, 98, 82));
  img.set(8, 9, Rgba(60, 98, 82));
  img.set(21, 20, Rgba(60, 98, 82));
  img.set(22, 21, Rgba(60, 98, 82));
  return img;
}

Image basementFloor() {
  Image img(T, T);
  Random r(103);
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      // One offset for all three channels changes the brightness but hardly the tint: -8 gives
      // (76, 78, 86) and 8 gives (92, 94, 102).
      const int n = r.range(-8, 8);
      img.set(x, y, Rgba(84 + n, 86 + n, 94 + n));
    }
  // Expansion joints and a crack.
  for (int i = 0; i < T; ++i) {
    // The joints take only the last row and column, so adjoining tiles share one line. They must
    // follow the noise, which would overwrite them.
    img.set(i, 29, Rgba(58, 58, 68));
    img.set(29, i, Rgba(58, 58, 68));
  }
  const int crack[][2] = {{4, 6}, {5, 7}, {6, 7}, {7, 8}, {8, 10}, {9, 11}, {9, 12}, {10, 13}, {12, 14}};
  for (auto& p : crack) img.set(p[0], p[1], Rgba(50, 50, 60));
  img.blendEllipse(20, 20, 5, 3, Rgba(40, 50, 40, 60));  // an old stain
  return img;
}

Image speckFloor() {
  Image img(T, T);
  Random r(104);
  for (int y = 0; y < T; ++y)
    for (int x = 0; x < T; ++x) {
      Rgba c(168, 156, 140);
      // One draw is held against rising thresholds, so the share of a colour is the gap between
      // two of them: 6% dark, 3% light, 1% reddish, 1% bluish and the other 89% plain.
      const float v = r.unit();
      if (v < 0.06f) c = Rgba(110, 100, 96);
      else if (v < 0.09f) c = Rgba(196, 188, 176);
      else if (v < 0.1f) c = Rgba(120, 70, 60);
      else if (v < 0.11f) c = Rgba(70, 90, 120);
      img.set(x, y, c);
    }
  return img;
}

Image woodFloor() {
  Image img(T, T);
  Random r(105);
  for (int y = 0; y < T; ++y) {
    const int board = y / 6;
    // Staggers the board ends: boards 0 to 4 get their joint at x = 0, 11, 22, 3 and 14, so no two
    // line up.
    const int joint = (board * 11) % T;
    const Rgba base = board % 2 ? kWood : kWood.shade(-0.08f);
    for (int x = 0; x < T; ++x) {
      Rgba c = base;
      // The order of these tests settles overlaps: the gap between boards wins over a joint, and a
      // grain pixel wins over the light upper edge.
      if (y % 6 == 5) c = kWoodDark;
      else if (x == joint) c = kWoodDark;
      else if ((x + y * 3) % 7 == 0 && r.chance(0.5f)) c = base.shade(-0.05f);  // grain
      else if (y % 6 == 0) c = base.shade(0.08f);
      img.set(x, y, c);
    }
  }
  return img;
}

// ---- walls ----

struct WallStyle {
  // wallStyle fills this struct by position, so the fields must stay in the order of its
  // initialiser lists.
  Rgba upper, upperLine, lower, lowerLine, rail, base;
  int railY;  // from the top of the wall picture
  int pattern;  // 0 stripes, 1 plain panels, 2 blocks, 3 planks
};

// Kind 4 has no case of its own and lands in the default, as does any other unlisted number; an
// unknown kind gives the storage look instead of an error.
WallStyle wallStyle(int kind) {
  switch (kind) {
    case 1:  // corridors and study rooms
      return {Rgba(120, 142, 150), Rgba(108, 130, 140), Rgba(58, 92, 104), Rgba(48, 78, 90), Rgba(190, 196, 200),
              Rgba(36, 40, 56), 30, 0};
    case 2:  // classrooms
      return {Rgba(186, 172, 140), Rgba(170, 156, 126), kWoodDark, kWoodDark.shade(-0.15f), Rgba(214, 200, 170),
              Rgba(60, 40, 34), 32, 3};
    case 3:  // basement (hazard rooms)
      return {Rgba(104, 108, 116), Rgba(80, 82, 92), Rgba(88, 92, 100), Rgba(70, 72, 82), Rgba(120, 70, 50),
              Rgba(40, 40, 48), 36, 2};
    default:  // storage
      return {Rgba(124, 120, 90), Rgba(110, 106, 80), Rgba(96, 92, 70), Rgba(82, 78, 60), Rgba(150, 146, 110),
              Rgba(44, 42, 40), 34, 1};
  }
}

// Builds the wall in four bands. With railY at 30 these are rows 0 to 29 for the upper wall, 30
// and 31 for the rail, 32 to 51 for the lower wall and 52 to 54 for the skirting. Upright lines
// repeat every 5, 6, 10 or 15 pixels, all divisors of 30, so copies join without a break.
Image wallpaper(int kind) {
  const WallStyle s = wallStyle(kind);
  Image img(T, kWallH);
  for (int y = 0; y < kWallH; ++y)
    for (int x = 0; x < T; ++x) {
      Rgba c;
      if (y < s.railY) {
        c = s.upper;
        if (s.pattern == 0 && x % 6 == 0) c = s.upperLine;
        // Every sixth row is a mortar line. The shift by 5 on odd courses staggers the upright
        // joints: x = 0, 10, 20 in one course and 5, 15, 25 in the next.
        if (s.pattern == 2 && ((y % 6 == 5) || ((x + (y / 6) % 2 * 5) % 10 == 0))) c = s.upperLine;
        if (s.pattern == 1 && (x == 0 || x == 15)) c = s.upperLine;
        if (s.pattern == 3 && y % 12 == 11) c = s.upperLine;
      } else if (y < s.railY + 2) {
        c = y == s.railY ? s.rail : s.rail.shade(-0.3f);
      } else if (y >= kWallH - 3) {
        c = y == kWallH - 3 ? s.base.shade(0.2f) : s.base;
      } else {
        c = s.lower;
        if (s.pattern == 3 && x % 5 == 0) c = s.lowerLine;
        // Together with the next line this outlines two inset panels per tile. With railY at 30
        // the uprights at x = 1, 13, 16 and 28 run from row 34 to row 49, the same two rows that
        // hold the horizontals.
        if (s.pattern != 3 && (x % 15 == 1 || x % 15 == 13) && y > s.railY + 3 && y < kWallH - 5) c = s.lowerLine;
        if (s.pattern != 3 && (y == s.railY + 4 || y == kWallH - 6) && x % 15 > 0 && x % 15 < 14) c = s.lowerLine;
        if (s.pattern == 2 && (y % 6 == 5 || (x + (y / 6) % 2 * 5) % 10 == 0)) c = s.lowerLine;
      }
      // Moonlight falls from above: the top of the wall is a little lighter, the foot darker.
      const float k = 0.10f - 0.22f * y / kWallH;
      // k falls from 0.10 at the top through 0 at row 25 to about -0.12 at the foot. Its float
      // factor has to come first, since y / kWallH alone is an integer division that gives 0.
      img.set(x, y, c.shade(k));
    }
  if (kind == 3) {
    // A pipe along the top of the basement wall.
    img.fillRect(0, 4, T, 3, Rgba(110, 90, 70));
    // The pipe goes on after the shading loop and so keeps flat colours; its highlight and fitting
    // overlap the body and have to follow it.
    img.fillRect(0, 4, T, 1, Rgba(150, 124, 96));
    img.fillRect(12, 3, 3, 5, Rgba(80, 66, 52));
  }
  if (kind == 2) {
    // Classroom: the lower edge of a chalkboard frame band.
    img.fillRect(0, 10, T, 1, Rgba(150, 136, 110));
  }
  return img;
}

// The end face of a back wall: the same bands, seen edge-on and darker.
Image wallpaperCorner(int kind) {
  // Column 3 is sampled because none of the patterns puts an upright line there. Rows that cross
  // the whole wall, such as rail, mortar and pipe, still carry over.
  const Image full = wallpaper(kind);
  Image img(2, kWallH);
  for (int y = 0; y < kWallH; ++y) {
    img.set(0, y, full.get(3, y).shade(-0.35f));
    img.set(1, y, full.get(3, y).shade(-0.25f));
  }
  return img;
}

// The face of a lowered front wall: the wainscot band with its skirting.
Image wallpaperCut(int kind) {
  const WallStyle s = wallStyle(kind);
  Image img(T, kCutH);
  for (int y = 0; y < kCutH; ++y)
    for (int x = 0; x < T; ++x) {
      // Row 0 becomes the rail, rows 1 to 5 the lower wall and rows 6 and 7 the skirting. The rail
      // test stands last so that it overrides the board lines.
      Rgba c = y >= kCutH - 2 ? s.base : s.lower;
      if (s.pattern == 3 && y < kCutH - 2 && x % 5 == 0) c = s.lowerLine;
      if (y == 0) c = s.rail;
      img.set(x, y, c.shade(-0.1f));
    }
  return img;
}

// Works like wallpaperCorner on the short face; column 3 misses the board lines here too, as they
// sit at multiples of 5.
Image wallpaperCornerCut(int kind) {
  const Image face = wallpaperCut(kind);
  Image img(2, kCutH);
  for (int y = 0; y < kCutH; ++y) {
    img.set(0, y, face.get(3, y).shade(-0.35f));
    img.set(1, y, face.get(3, y).shade(-0.25f));
  }
  return img;
}

// Wall tops: a flat cap with a lit edge towards the room.
Image capHorizontal(int w) {
  Image img(w, kCap);
  // The whole cap is filled first and the strips overwrite it: row 0 is lit, row 3 is the dark
  // edge, and rows 1 and 2 keep the cap colour.
  img.fillRect(0, 0, w, kCap, kWallCap);
  img.fillRect(0, 0, w, 1, kWallCapLight);
  img.fillRect(0, kCap - 1, w, 1, kWallEdge);
  return img;
}

// From left to right the four columns are edge, light, cap and edge, so this top is dark on both
// sides where the horizontal one is dark only at the bottom.
Image capVertical(int h) {
  Image img(kCap, h);
  img.fillRect(0, 0, kCap, h, kWallCap);
  img.fillRect(1, 0, 1, h, kWallCapLight);
  img.fillRect(0, 0, 1, h, kWallEdge);
  img.fillRect(kCap - 1, 0, 1, h, kWallEdge);
  return img;
}

Image capCorner() {
  Image img(kCap, kCap);
  img.fillRect(0, 0, kCap, kCap, kWallCap);
  img.fillRect(1, 0, 2, 1, kWallCapLight);
  img.fillRect(1, 0, 1, kCap, kWallCapLight);
  // The frame follows the highlights and takes over the border, leaving the light only on the
  // inside, in column 1.
  img.frameRect(0, 0, kCap, kCap, kWallEdge);
  img.set(1, 1, kWallCapLight);
  return img;
}

// ---- doors ----

Image doorFrame() {
  Image img(T, 50);
  // The dark of the corridor beyond, a little moonlight at the far end.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < T; ++x) img.set(x, y, Rgba::mix(Rgba(14, 14, 30), Rgba(36, 40, 66), y / 50.0f));
  // The door leaf stands open against the right jamb.
  img.fillPolygon({20, 4, 26, 1, 26, 50, 20, 48}, kWoodDark);
  img.fillPolygon({21, 6, 25, 4, 25, 47, 21, 46}, kWood.shade(-0.15f));
  img.fillRect(22, 26, 1, 2, kGuard);
  // Frame.
  img.fillRect(0, 0, 3, 50, kWood);
  // Posts and lintel come after the leaf and cover its top where it reaches into the first three
  // rows. The light and dark lines lie on this wood, so they come later still.
  img.fillRect(T - 3, 0, 3, 50, kWood);
  img.fillRect(0, 0, T, 3, kWood);
  img.fillRect(1, 1, 1, 49, kWoodLight);
  img.fillRect(1, 1, T - 2, 1, kWoodLight);
  img.fillRect(2, 3, 1, 47, kWoodDark);
  img.fillRect(T - 1, 0, 1, 50, kWoodDark);
  return img;
}

// The height of 4 + 8 = 12 rows equals a wall top plus a lowered face. Between the posts only the
// last row is painted.
Image doorCut() {
  Image img(T, kCap + kCutH);
  img.fillRect(0, 0, 3, kCap + kCutH, kWood);
  img.fillRect(T - 3, 0, 3, kCap + kCutH, kWood);
  img.fillRect(1, 0, 1, kCap + kCutH, kWoodLight);
  img.fillRect(T - 2, 0, 1, kCap + kCutH, kWoodLight);
  img.fillRect(0, kCap + kCutH - 1, T, 1, kWoodDark);  // threshold
  return img;
}

// ---- stairs ----

// The unmirrored picture runs towards the bottom of the screen.
Image stairs(bool up) {
  Image img(T, T);
  for (int step = 0; step < 6; ++step) {
    // Six steps of 5 rows fill the 30 rows exactly. Within a step, row 0 is the highlight, row 3
    // the nosing and row 4 the dark gap.
    const int y0 = step * 5;
    // Serves as brightness from 0 to 1. Stairs going up are darkest at the top of the picture and
    // stairs going down at the bottom. The 5.0f matters: an integer division would give 0 for all
    // steps but the last.
    const float depth = up ? step / 5.0f : 1.0f - step / 5.0f;
    const Rgba tread = Rgba::mix(Rgba(70, 70, 96), Rgba(170, 172, 190), depth);
    img.fillRect(0, y0, T, 4, tread);
    img.fillRect(0, y0 + 4, T, 1, tread.shade(-0.45f));
    img.fillRect(0, y0, T, 1, tread.shade(0.15f));
    // Anti-slip nosing.
    img.fillRect(4, y0 + 3, T - 8, 1, Rgba(200, 170, 60).shade(-0.4f + 0.4f * depth));
  }
  // Hand rails.
  img.fillRect(0, 0, 2, T, kMetalDark);
  img.fillRect(T - 2, 0, 2, T, kMetalDark);
  img.fillRect(1, 0, 1, T, kMetalLight);
  return img;
}

// The stair signs are shown mirrored by the game, so they are drawn mirrored here.
Image stairSign(bool up) {
  Image img(14, 10);
  img.fillRect(0, 0, 14, 10, Rgba(30, 130, 80));
  img.frameRect(0, 0, 14, 10, Rgba(230, 240, 230));
  // A little staircase and an arrow.
  const Rgba w(240, 250, 240);
  // Each bar starts two rows higher and is two rows taller than the one before, so all three stand
  // on row 7: 7 + 1, 5 + 3 and 3 + 5 all make 8.
  for (int i = 0; i < 3; ++i) img.fillRect(2 + i * 2, 7 - i * 2, 2, 1 + i * 2, w);
  if (up) {
    img.fillRect(10, 3, 1, 5, w);
    img.fillRect(9, 4, 3, 1, w);
    img.set(10, 2, w);
  } else {
    img.fillRect(10, 2, 1, 5, w);
    img.fillRect(9, 6, 3, 1, w);
    img.set(10, 7, w);
  }
  return img.mirrored();
}

// ---- wall decorations ----

Image fireExtinguisher() {
  Image img(8, 16);
  img.fillRect(2, 3, 4, 12, Rgba(204, 40, 40));
  img.fillRect(2, 3, 1, 12, Rgba(236, 90, 80));
  img.fillRect(5, 3, 1, 12, Rgba(150, 24, 34));
  img.fillRect(3, 1, 2, 2, kMetalDark);
  img.fillRect(1, 1, 2, 1, Rgba(40, 40, 40));
  img.line(1, 2, 1, 8, Rgba(30, 30, 34));
  // The label spans the full body, including its light and dark edge columns, so it has to be
  // painted after them.
  img.fillRect(2, 8, 4, 2, Rgba(230, 230, 230));  // label
  img.fillRect(1, 15, 6, 1, kMetalDark);          // bracket
  Image out(8, 16);
  out.draw(img, 0, 0);
  out.outline(kInk);
  return out;
}

Image noSmoking() {
  Image img(12, 12);
  img.fillEllipse(6, 6, 6, 6, Rgba(200, 30, 40));
  // A radius of 4.5 over one of 6 leaves a red ring 1.5 wide, matching the bar, which is drawn
  // last to cross the cigarette.
  img.fillEllipse(6, 6, 4.5f, 4.5f, Rgba(240, 240, 240));
  img.fillRect(2, 6, 7, 2, Rgba(60, 60, 60));
  img.fillRect(8, 6, 2, 2, Rgba(230, 120, 40));
  img.thickLine(3, 3, 9, 9, 1.5f, Rgba(200, 30, 40));
  return img;
}

Image board() {
  Image img(26, 18);
  img.fillRect(0, 0, 26, 18, kWoodDark);
  img.fillRect(1, 1, 24, 16, Rgba(180, 140, 90));
  img.frameRect(0, 0, 26, 18, kWood.shade(0.1f));
  Random r(201);
  const Rgba notes[] = {Rgba(240, 240, 220), Rgba(250, 230, 120), Rgba(160, 220, 250), Rgba(250, 170, 180)};
  // Spaced for the largest note, 7 by 6: the one at x = 3 ends before 11, the one at x = 11 before
  // 18, and the upper row, reaching row 9 at most, stops above the lower one at 10.
  const int spots[][2] = {{3, 3}, {11, 2}, {18, 4}, {5, 10}, {14, 10}};
  for (int i = 0; i < 5; ++i) {
    const int w = r.range(5, 7), h = r.range(4, 6);
    // There are five notes and four colours, so the last note takes the first colour again.
    img.fillRect(spots[i][0], spots[i][1], w, h, notes[i % 4]);
    img.set(spots[i][0] + w / 2, spots[i][1], Rgba(220, 40, 40));
    for (int l = 1; l < h - 1; l += 2) img.fillRect(spots[i][0] + 1, spots[i][1] + l + 1, w - 2, 1, kInkSoft);
  }
  return img;
}

Image poster(char series, int n) {
  const int w = series == 'A' ? 16 : 20, h = series == 'A' ? 20 : 26;
  Image img(w, h);
  const Rgba bgs[] = {Rgba(230, 90, 70), Rgba(70, 120, 200), Rgba(240, 210, 80), Rgba(90, 170, 110), Rgba(150, 90, 180)};
  // Series B is shifted by two colours so that the same motif differs between the series: n = 0 is
  // red in A and yellow in B, and n = 3 in B wraps round to red.
  const Rgba bg = bgs[(n + (series == 'B' ? 2 : 0)) % 5];
  img.fillRect(0, 0, w, h, bg);
  img.frameRect(0, 0, w, h, Rgba(240, 236, 224));
  // For n from 0 to 4 the seeds are 300 to 304 in A and 350 to 354 in B, so no two posters share
  // one. Only the text notice draws from it.
  Random r(300 + n + (series == 'B' ? 50 : 0));
  const Rgba fg = bg.shade(0.7f), dk = bg.shade(-0.5f);
  switch (n) {
    case 0:  // a sun over hills
      img.fillEllipse(w / 2.0f, h * 0.4f, w * 0.22f, w * 0.22f, fg);
      img.fillRect(1, h * 2 / 3, w - 2, h / 3 - 1, dk);
      break;
    case 1:  // a big exclamation mark
      img.fillRect(w / 2 - 1, 3, 3, h - 10, fg);
      img.fillRect(w / 2 - 1, h - 5, 3, 2, fg);
      break;
    case 2:  // a skull: the school's rumours
      img.fillEllipse(w / 2.0f, h * 0.42f, w * 0.3f, w * 0.28f, fg);
      img.fillRect(w / 2 - 3, static_cast<int>(h * 0.55f), 6, 3, fg);
      img.set(w / 2 - 2, static_cast<int>(h * 0.42f), dk);
      img.set(w / 2 + 1, static_cast<int>(h * 0.42f), dk);
      break;
    case 3:  // a sports ball
      img.fillEllipse(w / 2.0f, h / 2.0f, w * 0.3f, w * 0.3f, Rgba(240, 140, 50));
      img.line(w / 2, h / 2 - 4, w / 2, h / 2 + 4, dk);
      img.line(w / 2 - 4, h / 2, w / 2 + 4, h / 2, dk);
      break;
    default:  // a text notice
      // Shortening each line by a random amount gives the ragged right edge of printed text.
      for (int y = 4; y < h - 3; y += 3) img.fillRect(2, y, w - 4 - r.range(0, 4), 1, fg);
      break;
  }
  if (series == 'B') img.fillRect(2, 2, w - 4, 2, fg);  // a headline band
  img.set(w / 2, 0, Rgba(200, 200, 210));               // a pin
  return img;
}

Image circleShadow() {
  Image img(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      // Adding 0.5 measures from pixel centres, which keeps the disc symmetric in an even-sized
      // picture; dividing by 5 puts its rim at distance 1.
      const float dx = (x + 0.5f - 5) / 5, dy = (y + 0.5f - 5) / 5;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Alpha stays at 120 up to d = 0.6 and then fades to 0 at the rim; d = 0.8 gives a factor of
      // 0.5 and so 60. Pixels outside the disc are not written.
      if (d < 1) img.set(x, y, Rgba(8, 8, 20, static_cast<int>(120 * std::min(1.0f, (1 - d) * 2.5f))));
    }
  return img;
}

}  // namespace

void BackgroundPainter::paintAll(SpriteSet& set) {
  const std::string F = "Background/Floor/", W = "Background/Wallpaper/", C = "Background/WallCut/";
  set.add(F + "TiledFloor.png", tiledFloor());
  set.add(F + "GreenFloor.png", greenFloor());
  set.add(F + "BasementFloor.png", basementFloor());
  set.add(F + "SpeckFloor.png", speckFloor());
  set.add(F + "WoodFloor.png", woodFloor());
  set.add("Background/pixelShadow.png", Image(1, 1, Rgba(8, 8, 20, 96)));
  set.add("Background/circleShadow.png", circleShadow());

  set.add(W + "Wallpaper1.png", wallpaper(1));
  set.add(W + "WallpaperCorner1.png", wallpaperCorner(1));
  set.add(W + "Wallpaper1_cut.png", wallpaperCut(1));
  set.add(W + "WallpaperCorner1_cut.png", wallpaperCornerCut(1));
  set.add(W + "Wallpaper2.png", wallpaper(2));
  set.add(W + "WallpaperCorner2.png", wallpaperCorner(2));
  set.add(W + "Wallpaper2_cut.png", wallpaperCut(2));
  set.add(W + "WallpaperCorner2_cut.png", wallpaperCornerCut(2));
  // Kinds 3 and 4 are added without lowered versions; only 1 and 2 have the _cut pictures.
  set.add(W + "BasementWallpaper.png", wallpaper(3));
  set.add(W + "BasementWallpaperCorner.png", wallpaperCorner(3));
  set.add(W + "StorageWallpaper.png", wallpaper(4));
  set.add(W + "StorageWallpaperCorner.png", wallpaperCorner(4));

  set.add(C + "HorWallFull.png", capHorizontal(T));
  set.add(C + "CutWallBottom.png", capHorizontal(T));
  set.add(C + "CutWallSide.png", capVertical(T));
  // Beside a back wall the side wall's top runs on up to the back wall's top.
  set.add(C + "TransitionSide.png", capVertical(T + kWallH - 2));
  // One picture serves all six corner names, so a change to capCorner shows in each of them.
  for (const char* corner : {"CornerLeftDown", "CornerRightDown", "CornerLeftDownCut", "CornerRightDownCut",
                             "CornerLeftUpCut", "CornerRightUpCut"})
    set.add(C + corner + ".png", capCorner());

  set.add("Background/Door/DoorA.png", doorFrame());
  set.add("Background/Door/DoorA_cut.png", doorCut());
  set.add("Background/Stairs/StairsUp.png", stairs(true));
  set.add("Background/Stairs/StairsDown.png", stairs(false));
  set.add("Background/Stairs/StairsSignUp.png", stairSign(true));
  set.add("Background/Stairs/StairsSignDown.png", stairSign(false));

  set.add("Background/WallDecoration/FireEx.png", fireExtinguisher());
  set.add("Background/WallDecoration/NoSmoking.png", noSmoking());
  set.add("Background/WallDecoration/Board.png", board());
  // The names come from the catalogue instead of being spelled out here, so the two cannot drift
  // apart.
  for (char series : {'A', 'B'})
    for (int n = 0; n < 5; ++n) set.add(vexlo::assets::AssetCatalog::posterPicture(series, n), poster(series, n));
}

}  // namespace assetgen
