/*
 * Draws furniture and small props from filled shapes and registers each picture by name in a
 * SpriteSet. paintAll drives the work: it calls one painter per object, and the painter makes its
 * own canvas, lays shapes on it from back to front and sends it through finish() for the ink edge;
 * paper() alone skips that step. box, table and crt draw into a canvas the caller owns, so the
 * caller must leave room for their full extent. Painters share no state and the random ones seed
 * their own generator, so the order of calls in paintAll does not change a picture.
 */
#include "FurniturePainter.h"

#include <cmath>
#include <string>

#include "Palette.h"
#include "Random.h"
#include "game/assets/AssetCatalog.h"

namespace assetgen {
namespace {

using namespace palette;

// Every object gets the same ink outline as the characters.
Image finish(Image img) {
  // The result keeps the input's size and origin, so coordinates measured on a painter's canvas
  // still hold after finishing.
  Image out(img.width(), img.height());
  // Draw one pixel in from the edges so the outline has room.
  out.draw(img, 0, 0);
  out.outline(kInk);
  return out;
}

// A box seen from the front and above: top face of depth d over a front face.
void box(Image& img, int x, int y, int w, int h, int d, Rgba c) {
  // h is the whole height, top face included. For the lockers, y = 1, h = 38 and d = 5 give a top
  // on rows 1 to 5 and a front on rows 6 to 38, so d must stay below h or no front is left.
  img.fillRect(x, y, w, d, c.shade(0.25f));
  img.fillRect(x, y + d, w, h - d, c);
  // The dark row marks the fold between the faces and must follow the front fill, which would
  // cover it. The side strip comes last and takes the corner pixel they share.
  img.fillRect(x, y + d, w, 1, c.shade(-0.2f));
  img.fillRect(x + w - 1, y + d, 1, h - d, c.shade(-0.25f));
}

Image lockers(Rgba metal) {
  Image img(30, 40);
  box(img, 1, 1, 28, 38, 5, metal);
  for (int door = 0; door < 2; ++door) {
    // The step of 14 is the door's 12 columns plus a gap of 2: the doors cover columns 2 to 13 and
    // 16 to 27, inside the box's 1 to 28.
    const int x = 2 + door * 14;
    img.frameRect(x, 7, 12, 31, metal.shade(-0.35f));
    for (int v = 0; v < 3; ++v) img.fillRect(x + 3, 10 + v * 2, 6, 1, metal.shade(-0.45f));  // vents
    img.fillRect(x + 9, 22, 1, 4, kMetalLight);                                          // handle
    img.set(x + 2, 8, metal.shade(0.3f));
  }
  // Row 38 is the last row of the box. The door frames end on row 37, so this dark base line cuts
  // into neither of them.
  img.fillRect(1, 38, 28, 1, metal.shade(-0.5f));
  return finish(img);
}

Image swordStand() {
  Image img(14, 28);
  img.fillRect(2, 24, 10, 3, kWoodDark);
  img.fillRect(6, 4, 2, 21, kWood);
  img.fillRect(3, 8, 8, 2, kWood);
  img.fillRect(3, 16, 8, 2, kWood);
  // The katana on its pegs, blade up.
  img.fillRect(5, 1, 1, 15, kBlade);
  // The shaded column stops on row 14 and the bright one on row 15. The guard then fills row 16
  // and the hilt starts on row 17, so the parts join without a gap.
  img.fillRect(4, 1, 1, 14, kBladeShade);
  img.fillRect(3, 16, 4, 1, kGuard);
  img.fillRect(4, 17, 2, 5, kHilt);
  return finish(img);
}

Image stairBlocker() {
  Image img(30, 36);
  // Stacked desks and a chair, taped off.
  box(img, 2, 16, 26, 19, 4, kWood.shade(-0.1f));
  img.fillRect(4, 26, 2, 9, kMetalDark);
  img.fillRect(24, 26, 2, 9, kMetalDark);
  // The upper desk covers rows 5 to 17 and the lower one starts on row 16, so drawing it second
  // makes it rest on the lower desk's top.
  box(img, 6, 5, 18, 13, 3, kWood);
  img.fillRect(20, 1, 3, 6, kMetalDark);
  img.fillRect(15, 1, 8, 2, Rgba(70, 100, 190));
  for (int x = 0; x < 30; ++x) {
    // x / 3 gives stripes three pixels wide: columns 0 to 2 are yellow, 3 to 5 black. x / 10 drops
    // the two-row tape by one row every ten columns, so its upper row goes from 20 to 22 and it
    // hangs at a slant.
    const bool yellow = (x / 3) % 2 == 0;
    img.set(x, 20 + x / 10, yellow ? Rgba(240, 200, 40) : Rgba(30, 30, 30));
    img.set(x, 21 + x / 10, yellow ? Rgba(240, 200, 40) : Rgba(30, 30, 30));
  }
  return finish(img);
}

// A small table on legs, top face of depth d.
void table(Image& img, int x, int y, int w, int d, int legH, Rgba top) {
  // Legs start below the top face and its two-row front edge, so a table is d + 2 + legH rows
  // tall. The TV table has 5 + 2 + 10 = 17 rows from row 17, which ends on row 33, the last of its
  // canvas.
  img.fillRect(x + 1, y + d + 2, 2, legH, kMetalDark);
  img.fillRect(x + w - 3, y + d + 2, 2, legH, kMetalDark);
  // A darker column along the inner side of the left leg, three rows shorter than the leg, gives
  // it some depth.
  img.fillRect(x + 3, y + d + 2, 1, legH - 3, kMetalDark.shade(-0.3f));
  img.fillRect(x, y, w, d, top.shade(0.2f));
  img.fillRect(x, y + d, w, 2, top.shade(-0.2f));
}

// (x, y) is the corner of the 18 x 14 case, but the antenna reaches four rows higher, so y needs
// to be at least 4 for it to fit.
void crt(Image& img, int x, int y, Rgba screen, bool lit) {
  img.fillRect(x, y, 18, 14, Rgba(60, 60, 70));
  img.fillRect(x, y, 18, 1, Rgba(100, 100, 112));
  img.fillRect(x + 2, y + 2, 14, 10, screen);
  if (!lit) img.set(x + 3, y + 3, Rgba(110, 120, 150));  // glare on the dead glass
  img.fillRect(x + 13, y + 12, 2, 1, Rgba(220, 60, 50));   // power light
  img.line(x + 6, y - 4, x + 8, y, kMetal);                // antenna
  img.line(x + 13, y - 4, x + 10, y, kMetal);
}

// A negative onFrame means the set is off; 0 and up select a picture of the running set.
Image tvTable(int onFrame) {
  Image img(30, 34);
  table(img, 1, 17, 28, 5, 10, kMetal);
  img.fillRect(3, 30, 24, 2, kMetalDark);  // lower shelf
  Rgba screen(30, 34, 50);
  crt(img, 6, 4, screen, onFrame >= 0);
  if (onFrame >= 0) {
    // Seeding from the frame number gives each frame its own snow without depending on which
    // frames were painted before.
    Random r(400 + onFrame);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 14; ++x) {
        const int v = 80 + r.range(0, 175);
        Rgba c(v, v, v);
        // Odd frames show the bars on screen rows 3 to 6, even frames are snow throughout, so the
        // broadcast flickers in and out. The grey value is drawn for bar pixels too, which keeps
        // the random sequence in step with the pixel position.
        if (onFrame % 2 == 1 && y > 2 && y < 7) {
          // Colour bars break through the snow: a broadcast.
          const Rgba bars[] = {Rgba(230, 230, 230), Rgba(230, 220, 60), Rgba(60, 220, 220), Rgba(60, 220, 60),
                               Rgba(220, 60, 220), Rgba(220, 60, 60), Rgba(60, 60, 220)};
          c = bars[x / 2];
        }
        // The offsets 8 and 6 are the crt position (6, 4) plus its two-pixel bezel. If the set
        // moves, they must move with it.
        img.set(8 + x, 6 + y, c);
      }
  }
  return finish(img);
}

Image monitor(bool special) {
  Image img(20, 18);
  const Rgba shell = special ? Rgba(40, 40, 48) : Rgba(200, 192, 170);
  img.fillRect(1, 1, 18, 13, shell);
  img.fillRect(1, 1, 18, 1, shell.shade(0.3f));
  const Rgba screen = special ? Rgba(200, 30, 40) : Rgba(40, 70, 110);
  img.fillRect(3, 3, 14, 9, screen);
  if (special) {
    // A skull glows on the screen.
    img.fillEllipse(10, 7, 3, 2.5f, Rgba(255, 150, 150));
    // Painting the eyes in the screen's own colour makes them look like holes, so they must come
    // after the ellipse.
    img.set(9, 7, screen);
    img.set(11, 7, screen);
    img.fillRect(9, 9, 3, 1, Rgba(255, 150, 150));
  } else {
    img.fillRect(4, 4, 6, 1, kScreenGlow);
    img.fillRect(4, 6, 9, 1, kScreenGlow.shade(-0.3f));
    img.fillRect(4, 8, 5, 1, kScreenGlow.shade(-0.3f));
  }
  img.fillRect(8, 14, 4, 2, shell.shade(-0.2f));
  img.fillRect(5, 16, 10, 1, shell.shade(-0.3f));
  return finish(img);
}

Image desktopTable(bool special) {
  Image img(30, 34);
  table(img, 1, 17, 28, 6, 9, special ? Rgba(60, 60, 76) : kWood);
  // monitor() returns a picture that already has its outline, so the monitor keeps its own ink
  // edge where it overlaps the table.
  Image m = monitor(special);
  img.draw(m, 5, 2);
  img.fillRect(20, 16, 7, 2, special ? Rgba(30, 30, 36) : Rgba(190, 184, 164));  // keyboard
  if (special) {
    // The glow is translucent and goes on after the table, monitor and keyboard so that it tints
    // what it covers. The small red light follows it and keeps its full colour.
    img.blendEllipse(15, 11, 11, 8, Rgba(255, 40, 40, 40));  // the screen's red glow
    img.set(24, 14, Rgba(255, 60, 60));
  }
  return finish(img);
}

Image deskChair() {
  Image img(22, 26);
  // The chair's back behind the desk, then the desk with its book tray.
  img.fillRect(6, 1, 10, 6, kWood);
  img.fillRect(6, 1, 10, 1, kWoodLight);
  // These posts run down to row 10 while the table starts on row 9, so the table drawn next hides
  // their lower ends.
  img.fillRect(7, 7, 1, 4, kMetalDark);
  img.fillRect(14, 7, 1, 4, kMetalDark);
  table(img, 1, 9, 20, 6, 9, kWoodLight);
  img.fillRect(3, 17, 16, 2, kMetalDark.shade(-0.2f));  // tray under the top
  return finish(img);
}

Image classRoomTable() {
  Image img(30, 26);
  table(img, 1, 8, 28, 9, 8, kWood.shade(0.05f));
  // Row 8 is the back row of the top face; this highlight replaces the shade table() has just put
  // there.
  img.fillRect(1, 8, 28, 1, kWoodLight.shade(0.2f));
  return finish(img);
}

Image waterFountain() {
  Image img(18, 26);
  img.fillRect(3, 10, 12, 15, kMetal);
  img.fillRect(3, 10, 2, 15, kMetalLight);
  img.fillRect(13, 10, 2, 15, kMetalDark);
  img.fillRect(1, 5, 16, 6, kMetalLight);                  // basin
  img.fillEllipse(9, 7.5f, 5.5f, 1.8f, Rgba(90, 120, 150));  // water in the basin
  img.fillRect(8, 3, 2, 3, kMetalDark);                     // spout
  img.fillRect(13, 13, 2, 2, kMetalDark);                   // button
  return finish(img);
}

Image trashCan() {
  Image img(16, 20);
  img.fillRect(2, 4, 12, 15, kMetal);
  for (int x = 3; x < 14; x += 3) img.fillRect(x, 5, 1, 13, kMetalDark);
  img.fillEllipse(8, 4, 7, 2.5f, kMetalLight);
  // The dark ellipse is smaller than the light one beneath it, and the ring left between them is
  // the rim.
  img.fillEllipse(8, 4, 5.5f, 1.6f, Rgba(40, 40, 50));
  img.set(6, 3, Rgba(240, 240, 230));  // paper sticking out
  img.set(7, 2, Rgba(240, 240, 230));
  return finish(img);
}

Image pottedTree() {
  Image img(22, 40);
  img.fillPolygon({5, 30, 17, 30, 15, 39, 7, 39}, Rgba(176, 92, 60));
  img.fillRect(5, 29, 12, 2, Rgba(200, 112, 76));
  img.fillRect(10, 18, 2, 12, kWoodDark);
  // A fixed seed keeps the leaf pattern the same from run to run.
  Random r(501);
  const float blobs[][3] = {{11, 10, 7}, {6, 14, 5}, {16, 14, 5}, {9, 5, 4.5f}, {14, 6, 4}};
  for (auto& b : blobs) img.fillEllipse(b[0], b[1], b[2], b[2] * 0.9f, kLeaf);
  for (int i = 0; i < 40; ++i) {
    const int x = r.range(2, 19), y = r.range(1, 20);
    // Testing alpha keeps speckles on painted pixels, so the crown's silhouette is unchanged. The
    // same pixel may be hit twice, so there can be fewer than 40 speckles.
    if (img.get(x, y).a) img.set(x, y, r.chance(0.5f) ? kLeafLight : kLeafDark);
  }
  return finish(img);
}

Image roadblock() {
  Image img(26, 34);
  img.fillRect(3, 8, 2, 25, kWoodDark);
  img.fillRect(21, 8, 2, 25, kWoodDark);
  for (int bar = 0; bar < 2; ++bar) {
    const int y = 6 + bar * 11;
    for (int x = 0; x < 26; ++x) {
      // The second bar's stripes are shifted by three pixels: the first bar changes colour at x =
      // 4, the second already at x = 1, so the two do not line up.
      const bool orange = ((x + bar * 3) / 4) % 2 == 0;
      img.fillRect(x, y, 1, 6, orange ? Rgba(240, 120, 30) : Rgba(236, 236, 236));
    }
    img.fillRect(0, y + 5, 26, 1, Rgba(100, 60, 40));
  }
  img.fillEllipse(13, 3, 2.5f, 2.5f, Rgba(255, 190, 60));  // a warning lamp
  return finish(img);
}

Image chair(Rgba c, int dir) {  // 0 front (facing the viewer), 1 back, 2 left, 3 right
  Image img(16, 24);
  const Rgba seat = c, dark = c.shade(-0.3f), light = c.shade(0.3f);
  if (dir == 0) {  // seat in front, backrest behind it
    img.fillRect(3, 2, 10, 8, seat);
    img.fillRect(3, 2, 10, 1, light);
    img.fillRect(4, 10, 1, 3, kMetalDark);
    img.fillRect(11, 10, 1, 3, kMetalDark);
    img.fillRect(2, 12, 12, 4, light);
    img.fillRect(2, 16, 12, 1, dark);
    img.fillRect(3, 17, 1, 6, kMetalDark);
    img.fillRect(12, 17, 1, 6, kMetalDark);
  } else if (dir == 1) {  // the backrest towards the viewer
    img.fillRect(2, 9, 12, 3, light);
    img.fillRect(3, 12, 1, 11, kMetalDark);
    img.fillRect(12, 12, 1, 11, kMetalDark);
    // The backrest covers rows 2 to 10 and the seat rows 9 to 11. Drawn last, it leaves just the
    // seat's last row showing.
    img.fillRect(2, 2, 12, 9, seat);
    img.fillRect(2, 2, 12, 1, light);
    img.fillRect(2, 10, 12, 1, dark);
  } else {  // profile, facing right (mirrored for left)
    img.fillRect(3, 2, 3, 13, seat);
    img.fillRect(3, 2, 1, 13, light);
    img.fillRect(3, 13, 10, 3, seat);
    img.fillRect(3, 13, 10, 1, light);
    img.fillRect(4, 16, 1, 7, kMetalDark);
    img.fillRect(11, 16, 1, 7, kMetalDark);
    // Mirroring one profile keeps left and right identical in shape, so an edit to the
    // right-facing chair carries over to both.
    if (dir == 2) img = img.mirrored();
  }
  return finish(img);
}

// The "Pip Pop" vending machine; its lights chase round in four frames.
Image vendingMachine(int frame) {
  // frame picks the lit button, so it should be 0 to 3; with another value no button lights up.
  // The logo band changes colour between even and odd frames.
  Image img(30, 56);
  box(img, 1, 1, 28, 54, 4, Rgba(40, 110, 170));
  // Lit front panel with rows of cans.
  img.fillRect(4, 8, 15, 30, Rgba(200, 230, 250));
  // Indexing by (row + col) % 4 moves the colours along by one in each row, so equal cans form
  // diagonals instead of columns.
  const Rgba cans[] = {Rgba(60, 110, 220), Rgba(240, 200, 40), Rgba(220, 50, 50), Rgba(70, 180, 90)};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) img.fillRect(5 + col * 4, 10 + row * 7, 2, 4, cans[(row + col) % 4]);
  for (int row = 0; row < 4; ++row) img.fillRect(4, 14 + row * 7, 15, 1, Rgba(150, 170, 190));
  // Buttons that blink in turn, the coin slot and the drop tray.
  for (int b = 0; b < 4; ++b)
    img.fillRect(22, 10 + b * 5, 4, 3, b == frame ? Rgba(255, 240, 120) : Rgba(90, 90, 110));
  img.fillRect(23, 32, 2, 4, Rgba(30, 30, 40));
  img.fillRect(5, 42, 14, 6, Rgba(20, 30, 50));
  img.fillRect(5, 42, 14, 1, Rgba(10, 16, 30));
  // The logo band on top.
  img.fillRect(3, 4, 24, 3, frame % 2 ? Rgba(255, 120, 160) : Rgba(240, 90, 130));
  // This faint blue wash has the same rectangle as the cabinet, so it tints the finished front,
  // lights included, and leaves the margin alone.
  img.blendRect(1, 1, 28, 54, Rgba(120, 200, 255, 18));
  return finish(img);
}

Image paper() {
  Image img(8, 6);
  img.fillRect(0, 0, 8, 6, Rgba(246, 246, 240));
  img.fillRect(1, 1, 5, 1, Rgba(150, 160, 190));
  img.fillRect(1, 3, 6, 1, Rgba(150, 160, 190));
  img.set(7, 0, Rgba(210, 210, 204));
  return img;  // no outline: sheets lie flat and are tinted grey by the game
}

Image redBook() {
  Image img(8, 6);
  img.fillRect(0, 0, 8, 5, Rgba(180, 36, 40));
  img.fillRect(0, 0, 8, 1, Rgba(220, 70, 70));
  img.fillRect(0, 5, 8, 1, Rgba(240, 236, 220));  // pages
  img.fillRect(1, 2, 3, 1, kGold);
  return finish(img);
}

Image backPack() {
  Image img(10, 10);
  img.fillEllipse(5, 5.5f, 4.5f, 4.5f, Rgba(70, 110, 180));
  img.fillRect(2, 5, 6, 4, Rgba(56, 90, 150));
  img.fillRect(3, 6, 4, 1, Rgba(240, 200, 40));  // zip
  img.fillRect(4, 0, 2, 2, Rgba(40, 40, 50));    // handle
  return finish(img);
}

Image spilledBackpack() {
  Image img(16, 12);
  // Blue and yellow match backPack(), so the two pictures read as the same bag; change the colours
  // together.
  img.fillEllipse(5, 7, 4.5f, 4, Rgba(70, 110, 180));
  img.fillRect(3, 8, 5, 1, Rgba(240, 200, 40));
  img.fillRect(9, 6, 5, 4, Rgba(246, 246, 240));  // spilled notebook
  img.fillRect(11, 3, 4, 3, Rgba(180, 36, 40));   // and a book
  img.set(13, 10, Rgba(240, 200, 60));            // a pencil
  img.set(14, 10, Rgba(240, 200, 60));
  return finish(img);
}

Image mopBucket() {
  Image img(12, 14);
  img.fillPolygon({1, 6, 11, 6, 10, 13, 2, 13}, Rgba(240, 200, 40));
  img.fillRect(1, 6, 10, 1, Rgba(255, 230, 110));
  img.fillRect(2, 7, 8, 1, Rgba(80, 110, 120));  // dirty water
  // The handle is drawn after the water and ends on the water's row, so it seems to stand in it.
  img.line(8, 0, 6, 7, kWoodLight);              // mop handle
  return finish(img);
}

}  // namespace

void FurniturePainter::paintAll(SpriteSet& set) {
  using vexlo::assets::AssetCatalog;
  const std::string O = "Object/";
  set.add(O + "Lockers.png", lockers(Rgba(92, 116, 150)));
  set.add(O + "LockersRed.png", lockers(Rgba(176, 56, 60)));
  set.add(O + "SwordStand.png", swordStand());
  set.add(O + "StairBlocker.png", stairBlocker());
  // -1 gives the dark set; the TVTableOn_ frames below come from the same painter with 0 to 3.
  set.add(O + "TVTable.png", tvTable(-1));
  for (int i = 0; i < 4; ++i) set.addFrame(O + "PipPopMachine_", i, vendingMachine(i));
  for (int i = 0; i < 4; ++i) set.addFrame(O + "TVTableOn_", i, tvTable(i));
  set.add(O + "DesktopTable.png", desktopTable(false));
  set.add(O + "DesktopSpecialTable.png", desktopTable(true));
  set.add(O + "Desktop.png", monitor(false));
  set.add(O + "DesktopSpecial.png", monitor(true));
  set.add(O + "DeskChair.png", deskChair());
  set.add(O + "ClassRoomTable.png", classRoomTable());
  set.add(O + "WaterFountain.png", waterFountain());
  set.add(O + "TrashCan.png", trashCan());
  set.add(O + "PottedTree.png", pottedTree());
  set.add(O + "Roadblock.png", roadblock());
  set.add(O + "Paper.png", paper());
  set.add(O + "RedBook.png", redBook());
  set.add(O + "BackPack.png", backPack());
  set.add(O + "SpilledBackpack.png", spilledBackpack());
  set.add(O + "MopBucket.png", mopBucket());
  // The position in this array is the colour number passed to chairPicture, so reordering it would
  // put the wrong colour under a name.
  const Rgba colours[] = {Rgba(196, 64, 64), Rgba(72, 156, 86), Rgba(70, 104, 196)};
  for (int c = 0; c < 3; ++c) {
    // The last two arguments are a direction, which has to agree with chair()'s own code: (-1, 0)
    // is left, (1, 0) right, (0, -1) front and (0, 1) back.
    set.add(AssetCatalog::chairPicture(c, -1, 0), chair(colours[c], 2));
    set.add(AssetCatalog::chairPicture(c, 1, 0), chair(colours[c], 3));
    set.add(AssetCatalog::chairPicture(c, 0, -1), chair(colours[c], 0));
    set.add(AssetCatalog::chairPicture(c, 0, 1), chair(colours[c], 1));
    // With no direction the chair faces front, so this picture repeats the (0, -1) one under
    // another name.
    set.add(AssetCatalog::chairPicture(c, 0, 0), chair(colours[c], 0));
  }
}

}  // namespace assetgen
