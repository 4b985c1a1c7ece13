/*
 * Paints the interface pictures and registers them by path in a SpriteSet. paintAll calls a
 * painter for each picture, and variants such as highlighted panels, coloured cans and facial
 * expressions come from one painter with different arguments. Icons mostly finish in outlined(),
 * while panels, balloons and bars place their own ink because they fill their canvas to the edge.
 * The logo lettering passes through bigText, which stacks copies made by drawBig. Several pictures
 * are layers for one another, so their canvas sizes and offsets have to agree: balloon with its
 * symbols, portrait with its progress overlay, bar tracks with their caps.
 */
#include "GuiPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Palette.h"
#include "PixelFont.h"

namespace assetgen {
namespace {

using namespace palette;

// The canvas does not grow here, so an icon needs clear pixels around its shape for the ink to
// show.
Image outlined(const Image& img) {
  Image out(img.width(), img.height());
  out.draw(img, 0, 0);
  out.outline(kInk);
  return out;
}

// A nine-slice panel: 6-pixel rounded frame around a flat centre, so any
// inset from 4 to 8 pixels stretches cleanly.
Image panel(Rgba border, Rgba fill) {
  const int S = 24;
  Image img(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // ex and ey are distances to the nearest side, so one set of tests serves all four corners.
      // For x = 22, ex = min(22, 1) = 1, the same as for x = 1.
      const int ex = std::min(x, S - 1 - x), ey = std::min(y, S - 1 - y);
      // This clears three pixels per corner: the corner itself and its two neighbours along the
      // sides.
      if (ex + ey < 2) continue;  // rounded corners
      // The first matching test wins, from the outside in: ink, border, darker border, sheen. At
      // (1, 1) the sum is 2, so ink wins over border and closes the rounded corner. From distance
      // 4 inwards just the plain fill is left, which is why slices cut there can be stretched.
      Rgba c = fill;
      if (ex == 0 || ey == 0 || ex + ey == 2)
        c = kInk;
      else if (ex == 1 || ey == 1 || ex + ey == 3)
        c = border;
      else if (ex == 2 || ey == 2)
        c = border.shade(-0.35f);
      else if (y == 3 && ex > 2)
        c = fill.shade(0.25f);  // a sheen along the top
      img.set(x, y, c);
    }
  return img;
}

Image balloon(Rgba fill) {
  Image img(20, 22);
  // Three overlapping rectangles, each longer in one direction and shorter in the other, give the
  // body stepped, rounded corners.
  img.fillRect(1, 1, 18, 15, fill);
  img.fillRect(2, 0, 16, 17, fill);
  img.fillRect(0, 2, 20, 13, fill);
  img.fillPolygon({7, 16, 13, 16, 10, 21}, fill);  // the tail points at the object
  // The shade covers rows 13 and 14, near the bottom of the body, and stops short of the sides,
  // where the ink goes.
  img.fillRect(2, 13, 16, 2, fill.shade(-0.15f));
  Image out(20, 22);
  out.draw(img, 0, 0);
  // Ink border drawn inside, since the balloon fills its picture.
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 20; ++x) {
      // Clear pixels are skipped, so ink replaces fill and the balloon does not grow. At x = 0 the
      // test below reads column -1, so get() has to accept coordinates outside the picture.
      if (!img.get(x, y).a) continue;
      if (!img.get(x - 1, y).a || !img.get(x + 1, y).a || !img.get(x, y - 1).a || !img.get(x, y + 1).a ||
          x == 0 || x == 19 || y == 0)
        out.set(x, y, kInk);
    }
  return out;
}

// The canvas matches balloon()'s 20 x 22, so both can be drawn at the same position. The dots span
// columns 5 to 14, centred across the width, and sit in the body above the tail.
Image ellipsis() {
  Image img(20, 22);
  for (int i = 0; i < 3; ++i) img.fillRect(5 + i * 4, 7, 2, 2, kInk);
  return img;
}

Image blockedX() {
  Image img(20, 22);
  // Both strokes cross at (9.5, 7.5), in the balloon's body rather than the middle of the canvas,
  // whose lower rows belong to the tail.
  img.thickLine(6, 3.5f, 13, 11.5f, 2.2f, Rgba(210, 40, 40));
  img.thickLine(13, 3.5f, 6, 11.5f, 2.2f, Rgba(210, 40, 40));
  return img;
}

Image info() {
  Image img(20, 20);
  img.fillEllipse(10, 10, 9, 9, Rgba(60, 120, 220));
  // The lighter ellipse is smaller and shifted up and left, which leaves the darker blue as shade
  // at the lower right.
  img.fillEllipse(9, 8, 6, 6, Rgba(84, 146, 236));
  img.fillRect(9, 5, 2, 2, Rgba(255, 255, 255));
  img.fillRect(9, 8, 2, 7, Rgba(255, 255, 255));
  img.fillRect(8, 14, 4, 1, Rgba(255, 255, 255));
  return outlined(img);
}

Image tvSymbol() {
  Image img(16, 14);
  img.fillRect(1, 3, 14, 10, Rgba(70, 70, 84));
  img.fillRect(3, 5, 10, 6, kScreenGlow);
  img.fillRect(4, 6, 3, 1, Rgba(255, 255, 255));
  img.line(5, 0, 7, 3, kMetal);
  img.line(11, 0, 9, 3, kMetal);
  return outlined(img);
}

Image coin() {
  Image img(12, 12);
  img.fillEllipse(6, 6, 5.5f, 5.5f, kGoldDark);
  // Moving the gold half a pixel up and left makes the rim uneven: about 0.5 pixels on the left
  // (0.5 to 1) and 1.5 on the right (10 to 11.5), as if lit from the upper left.
  img.fillEllipse(5.5f, 5.5f, 4.5f, 4.5f, kGold);
  img.fillRect(5, 3, 2, 6, kGoldDark);
  img.set(4, 3, Rgba(255, 246, 190));
  return outlined(img);
}

Image deathDisk() {
  Image img(14, 14);
  img.fillRect(1, 1, 12, 12, Rgba(36, 36, 44));
  img.fillRect(4, 1, 6, 4, Rgba(170, 176, 190));  // metal shutter
  img.fillRect(7, 2, 2, 2, Rgba(36, 36, 44));
  img.fillRect(3, 7, 8, 6, Rgba(200, 40, 40));  // label with a skull
  img.fillRect(6, 8, 3, 2, Rgba(250, 240, 230));
  img.fillRect(6, 10, 3, 1, Rgba(250, 240, 230));
  // These two pixels go back to the label's red after the skull is drawn, which opens its eyes.
  img.set(6, 8, Rgba(200, 40, 40));
  img.set(8, 8, Rgba(200, 40, 40));
  return outlined(img);
}

Image hand() {
  // Fingertip at the bottom, 5 pixels left of the centre.
  Image img(16, 22);
  const Rgba skin = kSkin, shade = kSkinShade;
  // The finger covers columns 2 to 4 and its tip is on row 20, with one clear row left below for
  // the outline. Moving it shifts the point the hand indicates within the picture.
  img.fillRect(2, 12, 3, 9, skin);  // index finger pointing down
  img.fillRect(2, 20, 3, 1, shade);
  img.fillRect(2, 4, 11, 9, skin);  // back of the hand
  img.fillRect(5, 12, 2, 3, skin);
  img.fillRect(7, 12, 2, 3, skin);
  img.fillRect(9, 12, 2, 2, skin);
  img.fillRect(12, 6, 2, 5, skin);    // thumb
  img.fillRect(2, 1, 11, 3, kShirt);  // cuff
  // Dark seams go on after the skin and separate the curled fingers, which would otherwise merge
  // into one block.
  img.fillRect(5, 13, 1, 2, shade);
  img.fillRect(7, 13, 1, 2, shade);
  return outlined(img);
}

Image circle() {
  Image img(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      // Adding 0.5 measures from the pixel's centre to the canvas centre, so the ring is
      // symmetrical.
      const float d = std::hypot(x + 0.5f - 12, y + 0.5f - 12);
      // The middle of the ring is opaque and both edges are softer. On row 11, column 21 lies at
      // about 9.51 and gets 255, columns 20 and 22 at about 8.51 and 10.51 get 170, and column 23
      // at about 11.51 stays clear.
      if (d > 8.5f && d < 11.5f) img.set(x, y, Rgba(255, 255, 255, d > 9.5f && d < 10.5f ? 255 : 170));
    }
  return img;
}

// A 5 x 7 face for the few letters of the logos.
struct BigGlyph {
  char c;
  // One value per row, top to bottom. Of its low five bits, 16 is the left column and 1 the right,
  // as drawBig reads them.
  unsigned char rows[7];
};
// Only the capitals listed here can be drawn, so a logo with other letters needs new entries.
constexpr BigGlyph kBigGlyphs[] = {
    {'M', {27, 21, 21, 17, 17, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'R', {30, 17, 17, 30, 20, 18, 17}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'N', {17, 25, 21, 19, 17, 17, 17}},
    {'X', {17, 17, 10, 4, 10, 17, 17}},
};

// Each character moves x on by 6 * scale, five columns and one of space. A character without a
// glyph leaves a gap and reports nothing.
void drawBig(Image& img, int x, int y, const std::string& text, Rgba colour, int scale) {
  for (char ch : text) {
    for (const auto& g : kBigGlyphs)
      if (g.c == ch)
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if (g.rows[row] & (16 >> col))
              img.fillRect(x + col * scale, y + row * scale, scale, scale, colour);
    x += 6 * scale;
  }
}

// Big letters with a bevel and a drop to the lower right. The drop is half a
// letter pixel deep: a deeper one fills whole cells beside the strokes, and the
// eye reads it as part of the letter (the drop of an M's middle then runs on
// down to the right like the diagonal of an N).
Image bigText(const std::string& text, int scale, Rgba face, Rgba side) {
  // Integer division would give 0 at scale 1, so the minimum keeps a drop there. Scale 4 gives 2
  // and scale 2 gives 1.
  const int depth = std::max(1, scale / 2);
  // The last letter's spacing is taken off, then the drop and a one-pixel margin on each side are
  // added. Eight letters at scale 4 give 8 * 24 - 4 + 2 + 2 = 192 by 28 + 2 + 2 = 32.
  const int w = static_cast<int>(text.size()) * 6 * scale - scale + depth + 2, h = 7 * scale + depth + 2;
  Image img(w, h);
  // The deepest copy goes first and is the darkest, so the nearer ones cover it and the drop fades
  // away from the face.
  for (int d = depth; d >= 1; --d) drawBig(img, 1 + d, 1 + d, text, side.shade(-0.1f * d), scale);
  // The loop below finds the front by its exact colour, so the side shades must differ from face
  // or they would be lightened too.
  drawBig(img, 1, 1, text, face, scale);
  // Lighter top rows on each letter.
  for (int y = 1; y < 1 + scale; ++y)
    for (int x = 0; x < w; ++x)
      if (img.get(x, y) == face) img.set(x, y, face.shade(0.5f));
  // One more pixel on each side gives the outline room, since the letters can reach close to the
  // edge of the inner image.
  Image out(w + 2, h + 2);
  out.draw(img, 1, 1);
  out.outline(kInk);
  return out;
}

Image logoTitle() {
  Image letters = bigText("MORVALEN", 4, Rgba(236, 240, 250), Rgba(120, 130, 170));
  Image img(200, 56);
  // At scale 4 the word comes out 194 wide, so it starts at x = 3. A longer word would need a
  // wider canvas.
  img.draw(letters, (200 - letters.width()) / 2, 8);
  // A katana laid above the title.
  img.thickLine(18, 5, 170, 5, 2.0f, kBlade);
  img.fillRect(170, 4, 3, 3, kGuard);
  img.thickLine(173, 5, 186, 5, 2.6f, kHilt);
  // The shade runs along the blade's lower side and must follow the thick line, which would cover
  // it.
  img.line(20, 6, 168, 6, kBladeShade);
  return img;
}

Image logoBand() {
  Image img(160, 24);
  // A brush stroke of red, ragged at both ends.
  for (int x = 0; x < 160; ++x) {
    const float t = x / 159.0f;
    // The stroke reaches full height an eighth of the way in from each end, about 20 columns,
    // while the sine roughens its edges by up to 0.8. At most half is 9.8, which gives rows 2 to
    // 21 and fits. At x = 159 it is about -0.8, the loop would run from 12 to 11, and the column
    // stays clear.
    const float half = 9 * std::min(1.0f, std::min(t, 1 - t) * 8) + std::sin(x * 0.7f) * 0.8f;
    for (int y = static_cast<int>(12 - half); y <= static_cast<int>(12 + half); ++y)
      img.set(x, y, y < 9 ? kScarf.shade(0.15f) : kScarf);
  }
  const std::string words = "NIGHT SCHOOL";
  const int tw = PixelFont::width(words, 2);
  // The ink copy lies one pixel right and down and goes first, so the light text on top leaves it
  // visible as a shadow.
  PixelFont::draw(img, (160 - tw) / 2 + 1, 8, words, kInk, 2);
  PixelFont::draw(img, (160 - tw) / 2, 7, words, Rgba(255, 250, 240), 2);
  return img;
}

Image logoSplash() {
  Image img(200, 64);
  const float blobs[][4] = {{100, 34, 80, 20}, {40, 30, 30, 16}, {160, 36, 32, 14}, {100, 20, 50, 14},
                            {70, 48, 26, 10},  {140, 50, 24, 9}, {20, 44, 10, 5},   {186, 24, 9, 6}};
  // Each entry is centre x, centre y, radius x, radius y. The smaller blobs near the sides break
  // up the outline of the large one.
  for (auto& b : blobs) img.fillEllipse(b[0], b[1], b[2], b[3], kBloodDark);
  // The remainders by 3 and 4 vary start and length so the drips look irregular. The lowest, d =
  // 2, starts on row 54 and is 10 long, ending on row 63, the last of the canvas.
  for (int d = 0; d < 9; ++d)
    img.fillRect(30 + d * 17, 48 + (d % 3) * 3, 2, 6 + (d % 4) * 2, kBloodDark);  // drips
  img.fillEllipse(96, 30, 60, 12, kBloodDark.shade(-0.2f));
  return img;
}

// The mark at the top of the credits: the project's own name.
Image vexloMark() {
  Image letters = bigText("MORVALEN", 2, kGold, kGoldDark);
  // The canvas follows the lettering's width, so a different word stays centred with 4 pixels on
  // each side and the rule below adapts as well.
  const int width = letters.width() + 8;
  Image img(width, 26);
  img.draw(letters, (width - letters.width()) / 2, 2);
  img.fillRect(8, 23, width - 16, 1, kPanelBorder);
  return img;
}

Image medKit() {
  Image img(24, 24);
  img.fillRect(3, 7, 18, 14, Rgba(240, 240, 236));
  img.fillRect(3, 7, 18, 2, Rgba(255, 255, 255));
  img.fillRect(3, 19, 18, 2, Rgba(200, 200, 200));
  img.fillRect(9, 4, 6, 3, Rgba(200, 200, 200));
  img.fillRect(10, 10, 4, 9, Rgba(220, 40, 40));
  img.fillRect(7, 12, 10, 4, Rgba(220, 40, 40));
  return outlined(img);
}

Image can(Rgba colour, Rgba stripe) {
  Image img(24, 24);
  img.fillRect(7, 4, 10, 18, colour);
  img.fillRect(7, 4, 2, 18, colour.shade(0.35f));
  img.fillRect(15, 4, 2, 18, colour.shade(-0.3f));
  // The stripe goes on after the light and dark sides and covers them, so it shows as one flat
  // colour.
  img.fillRect(7, 10, 10, 4, stripe);
  img.fillRect(8, 2, 8, 2, kMetalLight);
  img.fillRect(8, 21, 8, 1, kMetalDark);
  img.set(11, 2, kMetalDark);
  return outlined(img);
}

Image burger() {
  Image img(24, 24);
  // The ellipse reaches down to about row 14; the fillings drawn afterwards hide its lower part
  // and leave a domed bun.
  img.fillEllipse(12, 9, 9, 5, Rgba(214, 150, 70));  // bun
  img.fillRect(3, 9, 18, 3, Rgba(214, 150, 70));
  img.fillRect(3, 12, 18, 2, Rgba(80, 170, 60));                                     // lettuce
  img.fillRect(4, 14, 16, 3, Rgba(110, 60, 40));                                     // patty
  // The cheese replaces the patty's top row and sticks out one pixel on each side, so it has to be
  // drawn after the patty.
  img.fillRect(3, 14, 18, 1, Rgba(250, 200, 50));                                    // cheese
  img.fillRect(4, 17, 16, 3, Rgba(200, 136, 64));                                    // bottom bun
  for (int i = 0; i < 4; ++i) img.set(7 + i * 3, 7 - (i % 2), Rgba(250, 240, 210));  // sesame
  return outlined(img);
}

// The girl's portrait in the HUD.
enum class Face { Idle, Alert, White, Recharge, Hit };

Image face(Face f) {
  Image img(36, 36);
  // Frame.
  img.fillRect(0, 0, 36, 36, kInk);
  img.fillRect(1, 1, 34, 34, kPanelBorder);
  img.fillRect(2, 2, 32, 32,
               f == Face::Hit     ? Rgba(120, 30, 40)
               : f == Face::Alert ? Rgba(60, 50, 110)
                                  : kPanelLight);
  // Shoulders, collar and scarf.
  img.fillRect(5, 28, 26, 6, kShirt);
  img.fillRect(5, 28, 26, 2, kNavy);
  img.fillPolygon({15, 29, 21, 29, 18, 34}, kScarf);
  // Hair behind, head, fringe.
  img.fillEllipse(18, 16, 12, 12, kHair);
  // This block carries the hair down beside the face. The skin goes over it, then the fringe and
  // side locks over the skin, so the order of these fills shapes the face.
  img.fillRect(6, 16, 24, 12, kHair);
  img.fillEllipse(18, 18, 9, 9.5f, kSkin);
  img.fillEllipse(18, 10, 10, 5, kHair);
  img.fillRect(9, 11, 4, 5, kHair);
  img.fillRect(23, 11, 4, 5, kHair);
  img.set(14, 14, kHair);
  img.set(20, 14, kHair);
  img.fillRect(12, 7, 3, 1, kHairLight);
  const Rgba eye(40, 30, 60);
  switch (f) {
    case Face::Idle:
      img.fillRect(13, 17, 2, 3, eye);
      img.fillRect(21, 17, 2, 3, eye);
      img.set(13, 17, Rgba(255, 255, 255));
      img.set(21, 17, Rgba(255, 255, 255));
      img.fillRect(17, 23, 3, 1, kSkinShade.shade(-0.2f));
      break;
    case Face::Alert:
      img.fillRect(12, 16, 4, 1, kHair);  // brows drawn down
      img.fillRect(20, 16, 4, 1, kHair);
      img.fillRect(13, 18, 3, 2, eye);
      img.fillRect(20, 18, 3, 2, eye);
      img.fillRect(17, 23, 3, 1, kInk);
      break;
    // No eyes or mouth are drawn here; the cheeks and the flash after the switch complete this
    // face.
    case Face::White:
      break;
    case Face::Recharge:
      img.fillRect(12, 18, 4, 1, eye);  // eyes half shut, catching her breath
      img.fillRect(20, 18, 4, 1, eye);
      img.fillEllipse(18, 24, 1.5f, 1.5f, Rgba(120, 40, 50));
      img.fillRect(26, 12, 1, 3, Rgba(150, 210, 255));  // a bead of sweat
      break;
    case Face::Hit:
      // Each pair of lines meets at the point nearer the nose, (15, 18) and (21, 18), which forms
      // the two closed eyes.
      img.line(12, 16, 15, 18, eye);  // > <
      img.line(12, 20, 15, 18, eye);
      img.line(24, 16, 21, 18, eye);
      img.line(24, 20, 21, 18, eye);
      img.fillRect(16, 23, 4, 2, Rgba(120, 40, 50));
      img.fillRect(10, 21, 2, 1, Rgba(240, 140, 140));
      img.fillRect(24, 21, 2, 1, Rgba(240, 140, 140));
      break;
  }
  // These cheeks are shared by all expressions, so they come after the switch but before the
  // flash, which fades them too.
  img.fillRect(11, 21, 2, 1, Rgba(240, 160, 160));
  img.fillRect(23, 21, 2, 1, Rgba(240, 160, 160));
  if (f == Face::White) {
    // The attack flash: the portrait burnt white.
    for (int y = 2; y < 34; ++y)
      for (int x = 2; x < 34; ++x) img.set(x, y, Rgba::mix(img.get(x, y), Rgba(255, 255, 255), 0.8f));
  }
  return img;
}

// The recharge ring is drawn radially over the portrait and tinted blue by the game.
Image faceProgress() {
  Image img(36, 36);
  // The square matches the portrait's area inside its two-pixel frame, so the overlay leaves the
  // frame uncovered.
  img.fillRect(2, 2, 32, 32, Rgba(255, 255, 255, 150));
  return img;
}

// Bars: a track 4 wide that the game stretches, caps at both ends, a white fill it tints.
Image barTrack(int h) {
  Image img(4, h);
  img.fillRect(0, 0, 4, h, kInk);
  // All four columns are alike, so stretching sideways does not distort the track. With h = 10,
  // row 0 is ink, rows 1 to 7 dark, row 8 light and row 9 ink.
  img.fillRect(0, 1, 4, h - 2, Rgba(30, 26, 44));
  img.fillRect(0, h - 2, 4, 1, kPanelLight);
  return img;
}

Image barCap(int h, bool left) {
  Image img(2, h);
  img.fillRect(0, 0, 2, h, kInk);
  // The dark column goes on the side that meets the track, and the outer column stays ink. The two
  // outer corner pixels are then reset so the bar's end looks rounded.
  img.fillRect(left ? 1 : 0, 1, 1, h - 2, Rgba(30, 26, 44));
  img.set(left ? 0 : 1, 0, Rgba());
  img.set(left ? 0 : 1, h - 1, Rgba());
  return img;
}

Image barFill(int h) {
  // The top row is pure white and the rest darkens downwards. The product with y is a float before
  // the division by h, so the steps are not lost to integer division: y = 3 of 6 gives -0.125.
  Image img(4, h);
  for (int y = 0; y < h; ++y)
    img.fillRect(0, y, 4, 1, y == 0 ? Rgba(255, 255, 255) : Rgba(236, 236, 236).shade(-0.25f * y / h));
  return img;
}

}  // namespace

void GuiPainter::paintAll(SpriteSet& set) {
  set.add("GUI/guiBox.png", panel(kPanelBorder, kPanel));
  set.add("GUI/guiBoxHighlight.png", panel(kHighlight, Rgba(120, 70, 20)));
  set.add("GUI/Balloon/balloon.png", balloon(Rgba(246, 246, 250)));
  set.add("GUI/Balloon/balloonHighlight.png", balloon(Rgba(255, 220, 110)));
  set.add("GUI/Balloon/ellipsis.png", ellipsis());
  set.add("GUI/Balloon/x.png", blockedX());
  set.add("GUI/info.png", info());
  set.add("GUI/Symbol/TV.png", tvSymbol());
  set.add("GUI/Symbol/coin.png", coin());
  set.add("GUI/deathDisk.png", deathDisk());
  set.add("GUI/hand.png", hand());
  set.add("GUI/circle.png", circle());
  set.add("GUI/logo_z.png", logoTitle());
  set.add("GUI/logo_r.png", logoBand());
  set.add("GUI/logo_b.png", logoSplash());
  set.add("GUI/vexlomark.png", vexloMark());
  set.add("GUI/Items/MedKit.png", medKit());
  set.add("GUI/Items/BlueCan.png", can(Rgba(60, 110, 220), Rgba(240, 240, 240)));
  set.add("GUI/Items/YellowCan.png", can(Rgba(230, 190, 40), Rgba(110, 60, 30)));
  set.add("GUI/Items/RedCan.png", can(Rgba(210, 40, 50), Rgba(250, 210, 60)));
  set.add("GUI/Items/Burger.png", burger());
  set.add("GUI/HUD/face_idle.png", face(Face::Idle));
  set.add("GUI/HUD/face_alert.png", face(Face::Alert));
  set.add("GUI/HUD/face_white.png", face(Face::White));
  set.add("GUI/HUD/face_recharge.png", face(Face::Recharge));
  set.add("GUI/HUD/face_hit.png", face(Face::Hit));
  set.add("GUI/HUD/face_recharge_progress.png", faceProgress());
  // Track and caps of one bar must share a height, 10 here and 12 for the power bar. The fills are
  // 4 rows lower, 6 and 8, so the track can show above and below them.
  set.add("GUI/HUD/lifeBar.png", barTrack(10));
  set.add("GUI/HUD/lifeBarCapLeft.png", barCap(10, true));
  set.add("GUI/HUD/lifeBarCapRight.png", barCap(10, false));
  set.add("GUI/HUD/lifeProgress.png", barFill(6));
  set.add("GUI/HUD/powerBar.png", barTrack(12));
  set.add("GUI/HUD/powerBarCapLeft.png", barCap(12, true));
  set.add("GUI/HUD/powerBarCapRight.png", barCap(12, false));
  set.add("GUI/HUD/powerProgress.png", barFill(8));
}

}  // namespace assetgen
